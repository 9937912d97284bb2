// The site's atlas drawn from a folder of pictures (make_picture_atlas
// --pictures, --large, --sharp): the folder must hold what --list names, each cell has
// its picture's own size, each emoji's cell names its large and sharp pictures, and a
// picture the folders lack stops the build naming its file.

#include "console/ConsoleProcess.h"
#include "scene/Utf8.h"
#include "support/TestWorld.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <set>

namespace pap::test {
namespace {

namespace fs = std::filesystem;

// The tool takes this path as its first argument for a build, or after --list when it is to name
// the emojis and write nothing.
const std::string scene = std::string(PEEKAPAIR_ASSETS_DIR) + "/scene.json";

// EXPECT rather than ASSERT, because a function that returns a value cannot use ASSERT. A failed
// run still returns its lines, so a caller that relies on them checks their number itself.
std::vector<std::string> listed(const fs::path& workDir) {
    const auto list = runProgram(PEEKAPAIR_MAKE_ATLAS, {"--list", scene}, "", workDir);
    EXPECT_EQ(list.status, 0) << list.errors;
    return list.lines;
}

// A folder with a small opaque picture for each name.
void fillFolder(const fs::path& folder, const std::vector<std::string>& names, int width, int height) {
    fs::create_directories(folder);
    // No subsystem is asked for: surfaces live in plain memory and need neither window nor
    // display. A failed ASSERT leaves just this helper, not the test that called it.
    ASSERT_EQ(SDL_Init(0), 0);
    for (const auto& name : names) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(s, nullptr);
        // A null rectangle fills the whole surface.
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 40, 40, 255));
        ASSERT_EQ(IMG_SavePNG(s, (folder / (name + ".png")).c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(s);
    }
    SDL_Quit();
}

// A missing or malformed file makes parse throw, which gtest reports as a failure of the test.
// Callers therefore check the program's status first, to show its own message instead.
nlohmann::json readIndex(const fs::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in);
}

// Compares two independent routes to the same names: what --list prints, and the keys of an atlas
// really built from the font and turned back into file names.
TEST(PictureFolderAtlas, ListsEveryEmojiOfTheFontsAtlasOnceByItsCodePoints) {
    TempDir dir;
    const auto names = listed(dir.path());
    const auto font =
        runProgram(PEEKAPAIR_MAKE_ATLAS, {scene, (dir.path() / "font").string()}, "", dir.path());
    ASSERT_EQ(font.status, 0) << font.errors;
    std::set<std::string> fromFont;
    const auto index = readIndex(dir.path() / "font/atlas.json");
    for (const auto& [key, cell] : index.at("pictures").items()) {
        // rfind with position 0 can match at the start alone, so this is a test for the prefix.
        // The six characters of "emoji:" are what substr(6) then drops.
        ASSERT_EQ(key.rfind("emoji:", 0), 0u) << key;
        EXPECT_EQ(cell.size(), 5u) << key << ": the font's atlas names no large picture";
        // The key's emoji as files are named: its code points in hex joined by "-".
        const auto codePoints = decodeUtf8(key.substr(6));
        ASSERT_TRUE(codePoints) << key;
        std::string name;
        // Lower-case hex without padding, with a hyphen before each code point but the first:
        // U+25B6 U+FE0F becomes "25b6", then "25b6-fe0f".
        for (const char32_t c : *codePoints) {
            // Eight hex digits and the terminator are the most an unsigned of 32 bits needs.
            char hex[16];
            std::snprintf(hex, sizeof hex, "%x", static_cast<unsigned>(c));
            name += (name.empty() ? "" : "-") + std::string(hex);
        }
        fromFont.insert(name);
    }
    // The sets ignore order, but they also swallow repeats; comparing the set's size with the
    // list's catches those.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), fromFont);
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size())
        << "a sequence listed twice";
    // Fixed names, since two empty sets would be equal too.
    for (const std::string expected : {"1f436", "25b6-fe0f"}) // the dog; the play button, its selector kept
        EXPECT_EQ(fromFont.count(expected), 1u) << expected;
}

TEST(PictureFolderAtlas, DrawsEachCellAtItsPicturesSizeAndNamesItsLargeAndSharpPictures) {
    TempDir dir;
    const auto names = listed(dir.path());
    // With no names the loop below would check nothing and pass.
    ASSERT_FALSE(names.empty());
    // Width and height differ in each folder, so swapped sides would show. The large pictures are
    // three times the card's (51 x 48), the sharp ones twice (34 x 32).
    fillFolder(dir.path() / "cards", names, 17, 16);
    fillFolder(dir.path() / "large", names, 51, 48);
    fillFolder(dir.path() / "sharp", names, 34, 32);
    const auto atlas =
        runProgram(PEEKAPAIR_MAKE_ATLAS,
                   {scene, (dir.path() / "out").string(), "--pictures", (dir.path() / "cards").string(),
                    "--large", (dir.path() / "large").string(), "--sharp", (dir.path() / "sharp").string()},
                   "", dir.path());
    ASSERT_EQ(atlas.status, 0) << atlas.errors;
    const auto index = readIndex(dir.path() / "out/atlas.json");
    ASSERT_EQ(index.at("pictures").size(), names.size());
    for (const auto& [key, cell] : index.at("pictures").items()) {
        EXPECT_EQ(cell.at(3), 17) << key;
        EXPECT_EQ(cell.at(4), 16) << key;
        // Five entries as in the font's atlas, then the large and the sharp picture. Checked
        // before entries 5 and 6 are read, as at() throws beyond the end.
        ASSERT_EQ(cell.size(), 7u) << key;
        for (const std::string larger : {cell.at(5), cell.at(6)}) {
            const auto folder = larger.substr(0, larger.find('/'));
            // Takes off the folder, the slash and the five characters of ".webp":
            // "large/1f436.webp" has 16, and 16 - 5 - 1 - 5 leaves the 5 of "1f436". That name
            // must lead back to a source picture in the folder.
            const auto name = larger.substr(folder.size() + 1, larger.size() - folder.size() - 1 - 5);
            EXPECT_TRUE(fs::is_regular_file(dir.path() / folder / (name + ".png")))
                << key << " names " << larger;
        }
    }
    // Pins the order, large before sharp, which the loop above would accept either way round.
    EXPECT_EQ(index.at("pictures").at("emoji:🐶").at(5), "large/1f436.webp");
    EXPECT_EQ(index.at("pictures").at("emoji:🐶").at(6), "sharp/1f436.webp");
}

TEST(PictureFolderAtlas, APictureTheFoldersLackStopsTheBuildNamingItsFile) {
    struct Case {
        const char* what;
        const char* folder;
        // A part of the error message that tells which of the three folders was found short.
        std::string said;
    };
    const Case cases[] = {
        {"a card's picture", "cards", "cannot be read from "},
        {"a large picture", "large", "the large picture of "},
        {"a sharp picture", "sharp", "the sharp picture of "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh folder for each case, so no output or gap of an earlier case can decide this
        // one.
        TempDir dir;
        const auto names = listed(dir.path());
        ASSERT_GT(names.size(), 2u);
        fillFolder(dir.path() / "cards", names, 17, 16);
        fillFolder(dir.path() / "large", names, 51, 48);
        fillFolder(dir.path() / "sharp", names, 34, 32);
        // The second name of at least three: the list has others before and after it, so the
        // folder is short of one picture and not empty.
        const fs::path gone = dir.path() / c.folder / (names[1] + ".png");
        fs::remove(gone);
        const auto atlas = runProgram(
            PEEKAPAIR_MAKE_ATLAS,
            {scene, (dir.path() / "out").string(), "--pictures", (dir.path() / "cards").string(), "--large",
             (dir.path() / "large").string(), "--sharp", (dir.path() / "sharp").string()},
            "", dir.path());
        // Status 1 is a build that failed; arguments refused at the start give 2, as the next test
        // expects.
        EXPECT_EQ(atlas.status, 1);
        EXPECT_NE(atlas.errors.find(c.said), std::string::npos) << atlas.errors;
        EXPECT_NE(atlas.errors.find(gone.string()), std::string::npos) << atlas.errors;
        EXPECT_FALSE(fs::exists(dir.path() / "out/atlas.json")) << "no index of a failed build";
    }
}

TEST(PictureFolderAtlas, ArgumentsItCannotUseAreRefusedWithItsUsage) {
    TempDir dir;
    const std::vector<std::vector<std::string>> refused = {
        {scene, "out", "--large", "large"}, // large pictures without the cards'
        {scene, "out", "--sharp", "sharp"}, // sharp pictures without the cards'
        {scene, "out", "--pictures"},       // a folder left out
        {"--list"},                         // no scene
        {"--list", scene, "out"},           // the list writes nothing
    };
    for (const auto& args : refused) {
        const auto run = runProgram(PEEKAPAIR_MAKE_ATLAS, args, "", dir.path());
        // A status of its own keeps misuse apart from a failed build, which ends with 1.
        EXPECT_EQ(run.status, 2) << args.size();
        EXPECT_NE(run.errors.find("usage: make_picture_atlas"), std::string::npos) << run.errors;
    }
}

} // namespace
} // namespace pap::test
