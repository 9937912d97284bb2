// The family's photos in the real program: a folder of a few small photos (one
// turned by its EXIF orientation, one broken, one not a picture at all) becomes
// a category with its own main-menu button and gallery, plays levels, and
// remembers its photos in the real store under their names.

#include "console/ConsoleJson.h"
#include "console/ConsoleProcess.h"
#include "support/PhotoFiles.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>

namespace pap::test {
namespace {

namespace fs = std::filesystem;
using namespace pap::testing;

const char* const photosButton = "Menu/MainMenu/Categories/Photos";

// A folder of photos: three that show, one cut short and one text file.
void writeFamilyPhotos(const fs::path& folder) {
    fs::create_directories(folder);
    writeBytes(folder / "Grandma.jpg", jpegBytes(quarters(90, 60), 6));
    writeBytes(folder / "Dog.png", pngBytes(quarters(40, 40)));
    writeBytes(folder / "red car.jpeg", jpegBytes(quarters(50, 70)));
    const PhotoBytes whole = jpegBytes(paintedImage(64, 64, [](int x, int y) -> std::array<std::uint8_t, 3> {
        return {std::uint8_t(x * 37 + y * 11), std::uint8_t(x * y), std::uint8_t(x ^ y)};
    }));
    writeBytes(folder / "Broken.jpg", PhotoBytes(whole.begin(), whole.begin() + 400));
    writeBytes(folder / "shopping list.txt", {'m', 'i', 'l', 'k', '\n'});
}

std::vector<std::string> program(const TempDir& dir) {
    return {"--headless",
            "--data-dir",
            (dir.path() / "data").string(),
            "--settings",
            (dir.path() / "settings.json").string(),
            "--seed",
            "7"};
}

const Json* objectAt(const Json& objects, const std::string& path) {
    for (const auto& object : objects.at("objects"))
        if (object["path"] == path) return &object;
    return nullptr;
}

// Wins the level on the board by clicking each pair by the faces the state shows.
void winBoard(ConsoleDriver& console) {
    for (auto [a, b] : pairsOf(console.ask("state"))) {
        console.ask("card " + std::to_string(a));
        console.ask("card " + std::to_string(b));
        console.send("frames 1");
    }
    console.send("seconds 2");
}

std::set<std::string> facesOf(const Json& state) {
    std::set<std::string> faces;
    for (const auto& card : state["board"]["cards"]) faces.insert(card["face"].get<std::string>());
    return faces;
}

TEST(PhotoCategory, AFolderOfPhotosPlaysLevelsAndFillsItsGallery) {
    TempDir dir;
    writeFamilyPhotos(dir.path() / "data" / "photos");
    ConsoleDriver console(PEEKAPAIR_BINARY, program(dir), dir.path() / "errors.txt");
    // The photos are read while the menu is shown; the script waits for them.
    ASSERT_EQ(console.ask("photos")["photos"], "shown");

    // Each file that cannot be shown is named once in the log; the game starts.
    const Json log = console.ask("log")["log"];
    const auto skipped = [&](const std::string& file) {
        return std::count_if(log.begin(), log.end(), [&](const Json& line) {
            return line.get<std::string>().find("photo " + (dir.path() / "data" / "photos" / file).string() +
                                                " skipped: ") == 0;
        });
    };
    EXPECT_EQ(skipped("Broken.jpg"), 1) << log.dump();
    EXPECT_EQ(skipped("shopping list.txt"), 1) << log.dump();
    EXPECT_EQ(skipped("Grandma.jpg") + skipped("Dog.png") + skipped("red car.jpeg"), 0) << log.dump();
    // The grown-ups' screen says so too: how many play, which were left out and why.
    console.send("call Menu/GrownUpsCorner|ShowHide|Show");
    console.send("frames 1");
    const auto textOf = [&](const std::string& path) {
        return console.ask("objects " + path)["objects"][0]["text"].get<std::string>();
    };
    EXPECT_EQ(textOf("Menu/GrownUpsCorner/PhotosText").rfind("3 ", 0), 0u)
        << textOf("Menu/GrownUpsCorner/PhotosText");
    const std::string notes = textOf("Menu/GrownUpsCorner/PhotoNotes");
    for (const char* file : {"Broken.jpg: ", "shopping list.txt: "})
        EXPECT_NE(notes.find(file), std::string::npos) << notes;
    EXPECT_EQ(notes.find(dir.path().string()), std::string::npos) << "the notes name files, not paths";
    console.send("call Menu/GrownUpsCorner|ShowHide|Hide");

    // Its own button on the main menu, among the others in one centred row.
    const Json menu = console.ask("objects Menu/MainMenu/Categories");
    const Json* button = objectAt(menu, photosButton);
    ASSERT_TRUE(button) << menu.dump();
    // It shows the first photo, not the card back it shares with a shipped category.
    EXPECT_EQ((*button)["image"]["picture"], "Dog");
    EXPECT_FLOAT_EQ((*button)["screen"]["x"].get<float>(), 640 + 2.5f * 190);
    EXPECT_FLOAT_EQ((*objectAt(menu, "Menu/MainMenu/Categories/Animals"))["screen"]["x"].get<float>(),
                    640 - 2.5f * 190);

    // Level 1 deals the first two photos by file name; winning it marks them.
    ASSERT_TRUE(console.ask(std::string("click ") + photosButton)["clicked"].get<bool>());
    console.send("start Level1");
    const Json level1 = console.ask("state");
    EXPECT_EQ(facesOf(level1), (std::set<std::string>{"Dog", "Grandma"})) << level1.dump();
    EXPECT_EQ(level1["board"]["cards"][0]["shown"], "HomeBack"); // face down, the photos' card back
    winBoard(console);
    EXPECT_EQ(console.ask("prefs Level1Button")["value"], 1);
    EXPECT_EQ(console.ask("prefs Dog")["value"], 1);
    EXPECT_EQ(console.ask("prefs Grandma")["value"], 1);
    EXPECT_EQ(console.ask("prefs red car")["value"], 0);

    // Level 2 wants nine pictures and the folder has three: it deals what it has,
    // and the game is won as any other.
    console.send("start Level2");
    const Json level2 = console.ask("state");
    ASSERT_EQ(level2["lastMode"], "Level2");
    ASSERT_EQ(level2["board"]["active"], true) << level2.dump();
    for (const std::string& face : facesOf(level2))
        EXPECT_TRUE(face == "Dog" || face == "Grandma" || face == "red car") << face;
    winBoard(console);
    EXPECT_EQ(console.ask("prefs Level2Button")["value"], 1);
    EXPECT_EQ(console.ask("prefs red car")["value"], 1);

    // After a reload the gallery shows every photo seen, in its own colours.
    console.send("reload");
    ASSERT_TRUE(console.ask("click Menu/MainMenu/Gallery")["clicked"].get<bool>());
    ASSERT_TRUE(console.ask("click Menu/Galleries/Choices/Photos")["clicked"].get<bool>());
    console.send("frames 1");
    const Json gallery = console.ask("objects Menu/PhotosGallery/Pages");
    std::vector<std::string> shown;
    for (const auto& object : gallery["objects"]) {
        if (!object.contains("button")) continue;
        shown.push_back(object["image"]["picture"].get<std::string>());
        EXPECT_EQ(object["image"]["tint"], Json::parse("[1.0, 1.0, 1.0, 1.0]")) << object.dump();
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"Dog", "Grandma", "red car"}));
    console.send("quit");
}

// The first start squares every photo once: a photo of 36 megapixels costs the
// memory of its square, not of its pixels (some 150 MB as a whole picture),
// interlaced or not. The same start with a small photo in its place is the
// measure, so that the figure holds under the sanitizers too.
TEST(PhotoCategory, ALargePngCostsTheMemoryOfItsSquare) {
    const auto firstStart = [](std::uint32_t side, int interlace) {
        TempDir dir;
        const fs::path photos = dir.path() / "data" / "photos";
        fs::create_directories(photos);
        writeBytes(photos / "Blue sky.png", flatPng(side, {0x30, 0x80, 0xC0}, interlace));
        writeBytes(photos / "Dog.png", pngBytes(quarters(40, 40)));
        EXPECT_LT(fs::file_size(photos / "Blue sky.png"), 1u << 20) << "the photo packs to little";
        const ProcessResult run =
            runProgram(PEEKAPAIR_BINARY, program(dir), "photos\nobjects\nquit\n", dir.path());
        EXPECT_EQ(run.status, 0) << run.errors;
        const bool answered = run.lines.size() >= 2;
        EXPECT_TRUE(answered);
        if (answered) {
            EXPECT_NE(objectAt(Json::parse(run.lines[1]), photosButton), nullptr) << "both photos show";
        }
        return run.peakMegabytes;
    };
    const struct {
        const char* name;
        int interlace;
        const char* property;
    } cases[] = {
        {"not interlaced", PNG_INTERLACE_NONE, "peak_megabytes"},
        {"interlaced", PNG_INTERLACE_ADAM7, "interlaced_peak_megabytes"},
    };
    const double small = firstStart(400, PNG_INTERLACE_NONE);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const double large = firstStart(6000, c.interlace);
        EXPECT_LT(large - small, 20.0)
            << "a 6000 x 6000 photo peaked at " << large << " MB, a 400 x 400 one at " << small << " MB";
        RecordProperty(c.property, std::to_string(large));
    }
}

TEST(PhotoCategory, FewerThanTwoPhotosShowNoCategoryAndTheParentPicksTheCardBack) {
    TempDir dir;
    fs::create_directories(dir.path() / "data" / "photos");
    writeBytes(dir.path() / "data" / "photos" / "Grandma.png", pngBytes(quarters(20, 20)));
    ConsoleDriver alone(PEEKAPAIR_BINARY, program(dir), dir.path() / "errors.txt");
    EXPECT_EQ(alone.ask("photos")["photos"], "none");
    const Json menu = alone.ask("objects Menu/MainMenu/Categories");
    EXPECT_FALSE(objectAt(menu, photosButton));
    const Json screens = alone.ask("objects Menu");
    EXPECT_FALSE(objectAt(screens, "Menu/PhotosGallery"));
    EXPECT_FALSE(objectAt(screens, "Menu/Galleries/Choices/Photos"));
    // The shipped categories keep their centred row.
    EXPECT_FLOAT_EQ((*objectAt(menu, "Menu/MainMenu/Categories/Animals"))["screen"]["x"].get<float>(),
                    640 - 2 * 190);
    alone.send("quit");

    // A second photo makes the category, with the card back the settings name.
    writeBytes(dir.path() / "data" / "photos" / "Dog.png", pngBytes(quarters(20, 20)));
    std::ofstream(dir.path() / "settings.json") << R"({"photosCardBack": "toys"})";
    ConsoleDriver two(PEEKAPAIR_BINARY, program(dir), dir.path() / "errors.txt");
    EXPECT_EQ(two.ask("photos")["photos"], "shown");
    const Json withTwo = two.ask("objects Menu/MainMenu/Categories");
    const Json* button = objectAt(withTwo, photosButton);
    ASSERT_TRUE(button);
    const auto dealtBack = [](ConsoleDriver& console) {
        console.ask(std::string("click ") + photosButton);
        console.send("start Level1");
        return console.ask("state")["board"]["cards"][0]["shown"];
    };
    EXPECT_EQ(dealtBack(two), "ToysBack");
    two.send("quit");

    // A card back of no category is refused with a line, and the scene's is used.
    std::ofstream(dir.path() / "settings.json") << R"({"photosCardBack": "dinosaurs"})";
    ConsoleDriver unknown(PEEKAPAIR_BINARY, program(dir), dir.path() / "errors.txt");
    EXPECT_EQ(unknown.ask("photos")["photos"], "shown");
    const Json withUnknown = unknown.ask("objects Menu/MainMenu/Categories");
    button = objectAt(withUnknown, photosButton);
    ASSERT_TRUE(button);
    EXPECT_EQ(dealtBack(unknown), "HomeBack");
    const Json log = unknown.ask("log")["log"];
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const Json& line) {
        return line.get<std::string>().rfind("setting photosCardBack: the game has no category \"dinosaurs\"",
                                             0) == 0;
    })) << log.dump();
    unknown.send("quit");
}

} // namespace
} // namespace pap::test
