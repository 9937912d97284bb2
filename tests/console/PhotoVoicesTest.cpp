// The family's photos' spoken names in the real program: made when the photo
// category is loaded (the game plays meanwhile, and a found pair records the
// name as said), kept beside the photos as playable Ogg Opus, found again at the
// next start without a word spoken anew, made for a renamed photo; and a photos
// folder that cannot be written still starts and plays, with one line. The
// speech module and espeak-ng's libraries are mapped only by a start that must
// make a voice.

#include "console/ConsoleJson.h"
#include "console/ConsoleProcess.h"
#include "support/PhotoFiles.h"
#include "support/ScopedMount.h"
#include "support/TestWorld.h"
#include "support/VoiceFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>

namespace pap::test {
namespace {

namespace fs = std::filesystem;
using namespace pap::testing;

struct PhotoGame {
    TempDir dir;
    PhotoGame() {
        fs::create_directories(photos());
        writeBytes(photos() / "Grandma.jpg", jpegBytes(quarters(90, 60), 6));
        writeBytes(photos() / "red_car.png", pngBytes(quarters(40, 40)));
        std::ofstream(dir.path() / "settings.json") << "{}";
    }
    fs::path photos() const { return dir.path() / "data" / "photos"; }
    fs::path voices() const { return photos() / ".peekapair" / "voices" / "en"; }
    // The game started, its photos read (they are read while the menu is shown).
    std::unique_ptr<ConsoleDriver> start(const char* photos = "shown") const {
        auto console = std::make_unique<ConsoleDriver>(
            PEEKAPAIR_BINARY,
            std::vector<std::string>{"--headless", "--data-dir", (dir.path() / "data").string(), "--settings",
                                     (dir.path() / "settings.json").string(), "--seed", "7"},
            dir.path() / "errors.txt");
        EXPECT_EQ(console->ask("photos")["photos"], photos);
        return console;
    }
};

// The log line that starts with these words, once the game writes it; empty
// when it never comes.
std::string logLine(ConsoleDriver& console, const std::string& start) {
    std::string found;
    eventually([&] {
        const Json lines = console.ask("log")["log"];
        for (const auto& line : lines)
            if (line.get<std::string>().rfind(start, 0) == 0) found = line.get<std::string>();
        return !found.empty();
    });
    return found;
}

// Level 1 of the photos, won pair by pair: the names said, by the state.
Json winPhotoLevel(ConsoleDriver& console) {
    EXPECT_TRUE(console.ask("click Menu/MainMenu/Categories/Photos")["clicked"].get<bool>());
    console.send("start Level1");
    for (auto [a, b] : pairsOf(console.ask("state"))) {
        console.ask("card " + std::to_string(a));
        console.ask("card " + std::to_string(b));
        console.send("frames 1");
    }
    return console.ask("state");
}

// The speech module and the libraries it brings (espeak-ng's, the Opus
// encoder's) that the running program has mapped, by name ("libespeak-ng").
std::set<std::string> speechLibrariesOf(pid_t pid) {
    static const std::regex speech(
        "(speech\\.so|libespeak-ng|libpcaudio|libsonic|libpulse-simple|libopusenc)");
    std::set<std::string> found;
    for (const std::string& line : splitLines(readWholeFile("/proc/" + std::to_string(pid) + "/maps"))) {
        const std::string file = fs::path(line.substr(std::min(line.size(), line.rfind(' ') + 1))).filename();
        if (std::smatch name; std::regex_search(file, name, speech)) found.insert(name[1]);
    }
    return found;
}

std::set<std::string> titlesIn(const fs::path& folder) {
    std::set<std::string> titles;
    for (const auto& [name, written] : filesIn(folder)) {
        const VoiceFile voice = readVoiceFile(folder / name);
        EXPECT_TRUE(voice.playable) << name;
        EXPECT_GT(voice.seconds, 0.2) << name;
        titles.insert(voice.title);
    }
    return titles;
}

TEST(PhotoVoices, MadeAtLoadSaidOnAMatchAndFoundAgainAtTheNextStart) {
    PhotoGame game;
    auto first = game.start();
    // The game plays at once, whether or not the voices are made yet.
    const Json won = winPhotoLevel(*first);
    EXPECT_EQ(won["sounds"].value("say:Grandma", 0), 1) << won.dump();
    EXPECT_EQ(won["sounds"].value("say:red_car", 0), 1) << won.dump();
    EXPECT_NE(logLine(*first, "photo voices (en): 2 made, 0 kept from an earlier start"), "");
    const std::set<std::string> speaking = speechLibrariesOf(first->pid());
    EXPECT_TRUE(speaking.contains("speech.so")) << ::testing::PrintToString(speaking);
    EXPECT_TRUE(speaking.contains("libespeak-ng")) << ::testing::PrintToString(speaking);
    first->send("quit");
    first.reset();
    EXPECT_EQ(titlesIn(game.voices()), (std::set<std::string>{"Grandma", "red car"}));
    const auto files = filesIn(game.voices());

    // The next start finds both and says nothing anew.
    auto second = game.start();
    EXPECT_NE(logLine(*second, "photo voices (en): 0 made, 2 kept from an earlier start"), "");
    // The kept voices are checked without the speech module.
    EXPECT_EQ(speechLibrariesOf(second->pid()), std::set<std::string>{});
    second->send("quit");
    second.reset();
    EXPECT_EQ(filesIn(game.voices()), files);

    // A renamed photo: a voice of its new name, and the old one gone.
    fs::rename(game.photos() / "Grandma.jpg", game.photos() / "Granny.jpg");
    auto third = game.start();
    EXPECT_NE(logLine(*third, "photo voices (en): 1 made, 1 kept from an earlier start"), "");
    third->send("quit");
    third.reset();
    EXPECT_EQ(titlesIn(game.voices()), (std::set<std::string>{"Granny", "red car"}));
}

TEST(PhotoVoices, AStartWithoutPhotosMapsNoSpeechLibrary) {
    PhotoGame game;
    fs::remove_all(game.photos());
    auto console = game.start("none");
    console->send("start Level1");
    EXPECT_EQ(console->ask("state")["board"]["active"], true);
    EXPECT_EQ(speechLibrariesOf(console->pid()), std::set<std::string>{});
    console->send("quit");
}

TEST(PhotoVoices, AReadOnlyPhotosFolderStartsAndPlaysWithOneLine) {
    PhotoGame game;
    const ReadOnlyFolder readOnly(game.photos());
    if (!readOnly.problem().empty()) GTEST_SKIP() << readOnly.problem();
    auto console = game.start();
    const Json won = winPhotoLevel(*console);
    EXPECT_EQ(won["board"]["active"], true);
    EXPECT_EQ(won["sounds"].value("say:Grandma", 0), 1) << won.dump();
    EXPECT_NE(
        logLine(*console, "photo voices (en): 2 made, 0 kept from an earlier start, 0 not made; in memory"),
        "");
    console->send("quit");
    console.reset();
    EXPECT_FALSE(fs::exists(game.photos() / ".peekapair"));
    // One line says so, on standard error, and no other.
    const std::vector<std::string> errors = splitLines(readWholeFile(game.dir.path() / "errors.txt"));
    ASSERT_EQ(errors.size(), 1u) << readWholeFile(game.dir.path() / "errors.txt");
    EXPECT_EQ(errors[0].rfind("photos: the photos folder cannot be written (", 0), 0u) << errors[0];
}

} // namespace
} // namespace pap::test
