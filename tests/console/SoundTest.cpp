// The game's sounds as the console records them, on the game's own scene: the
// picture's name said on a found pair and in the gallery's large picture, the
// soft sound of a miss, and the main menu's sound switch kept in the progress
// store across runs.

#include "console/ConsoleJson.h"
#include "console/ConsoleProcess.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace pap::test {
namespace {

namespace fs = std::filesystem;

// One temporary directory per test holds the progress store, the settings file and the error log.
// Runs started within a test share them, so a second start stands for a restart.
class SoundTest : public ::testing::Test {
protected:
    // The fixed seed makes the boards repeat from run to run. --mute is left out because it turns
    // the state's sound off; a test that wants it passes it in extra, which goes after the fixed
    // arguments.
    std::unique_ptr<ConsoleDriver> start(std::vector<std::string> extra = {}) const {
        std::vector<std::string> args{"--headless", "--data-dir",        (dir.path() / "data").string(),
                                      "--settings", settings().string(), "--seed",
                                      "3"};
        args.insert(args.end(), extra.begin(), extra.end());
        return std::make_unique<ConsoleDriver>(PEEKAPAIR_BINARY, args, dir.path() / "errors.log");
    }
    fs::path settings() const { return dir.path() / "settings.json"; }
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // following start.
    void writeSettings(const std::string& json) const { std::ofstream(settings()) << json; }

    TempDir dir;
};

// A sound with no entry counts as 0, so callers can compare counts without looking for the key
// first.
int played(const Json& state, const std::string& sound) {
    return state.at("sounds").value(sound, 0);
}

// How many spoken names were recorded, of every picture.
int namesSaid(const Json& state) {
    int said = 0;
    const Json& sounds = state.at("sounds");
    // rfind from position 0 matches only at the start of the key: "say:x" is counted, "miss" is
    // not.
    for (auto it = sounds.begin(); it != sounds.end(); ++it)
        if (it.key().rfind("say:", 0) == 0) said += it.value().get<int>();
    return said;
}

std::string faceOf(const Json& state, int card) {
    return state.at("board").at("cards").at(static_cast<std::size_t>(card)).at("face").get<std::string>();
}

// Two cards of different pictures on the board.
std::pair<int, int> aMiss(const Json& state) {
    // The board needs at least two pairs, as at(1) throws otherwise.
    const auto pairs = pairsOf(state);
    return {pairs.at(0).first, pairs.at(1).first};
}

TEST_F(SoundTest, AFoundPairSaysItsPictureAndOnlyItsPicture) {
    auto console = start({"--level", "3"});
    const Json dealt = console->ask("state");
    for (const auto& [a, b] : pairsOf(dealt)) {
        const std::string name = faceOf(dealt, a);
        // Read afresh for each pair, so a picture dealt to two pairs still passes: the second pair
        // takes it from 1 to 2.
        const int before = played(console->ask("state"), "say:" + name);
        ASSERT_EQ(console->ask("card " + std::to_string(a))["clicked"], true);
        EXPECT_EQ(played(console->ask("state"), "say:" + name), before) << "said before the pair was found";
        ASSERT_EQ(console->ask("card " + std::to_string(b))["clicked"], true);
        EXPECT_EQ(played(console->ask("state"), "say:" + name), before + 1) << name;
        console->send("frames 2");
    }
    // One name a found pair, and nothing else spoken.
    EXPECT_EQ(namesSaid(console->ask("state")), static_cast<int>(pairsOf(dealt).size()));
}

TEST_F(SoundTest, TheGalleryLargePictureSaysItsName) {
    // Level 1 marks its pictures as seen; the next run's gallery shows them in colour.
    std::string seen;
    {
        // The braces destroy this driver before the next run opens the same store.
        auto console = start({"--level", "1"});
        seen = faceOf(console->ask("state"), 0);
    }
    auto console = start();
    ASSERT_EQ(console->ask("click Menu/MainMenu/Gallery")["clicked"], true);
    ASSERT_EQ(console->ask("click Menu/Galleries/Choices/Animals")["clicked"], true);
    console->send("frames 1");
    // The button is found by its binding, so the test need not know where the picture sits in the
    // gallery. An empty path means that no such button was found, and the test stops before it
    // clicks.
    const std::string picture = pathBoundTo(console->ask("objects"), "showPopup", seen);
    ASSERT_FALSE(picture.empty()) << "no gallery button shows " << seen;
    EXPECT_EQ(played(console->ask("state"), "say:" + seen), 0);
    ASSERT_EQ(console->ask("click " + picture)["clicked"], true);
    const Json state = console->ask("state");
    EXPECT_EQ(state["active"]["popupWindow"], true);
    EXPECT_EQ(played(state, "say:" + seen), 1);
}

TEST_F(SoundTest, AMissSoundsSoftlyAsItsCardsTurnBackAndSaysNothing) {
    auto console = start({"--level", "2"});
    const Json dealt = console->ask("state");
    const auto [a, b] = aMiss(dealt);
    ASSERT_EQ(console->ask("card " + std::to_string(a))["clicked"], true);
    ASSERT_EQ(console->ask("card " + std::to_string(b))["clicked"], true);
    // At 60 frames a second the 42nd frame is 0.7 s after the second click, when the cards turn
    // back. So 41 frames must still be silent and one more must not. The first card reached its
    // face long before, hence finishedFlip is true here.
    console->send("frames 41");
    Json state = console->ask("state");
    EXPECT_EQ(played(state, "miss"), 0) << "before the cards turn back";
    EXPECT_EQ(state["board"]["cards"][a]["finishedFlip"], true);
    console->send("frames 1");
    state = console->ask("state");
    EXPECT_EQ(played(state, "miss"), 1);
    EXPECT_EQ(state["board"]["cards"][a]["finishedFlip"], false) << "the cards turn back with the sound";
    EXPECT_EQ(played(state, "match"), 0);
    EXPECT_EQ(namesSaid(state), 0);
    // Well past the turn back the count is still 1: two cards were turned, but the miss sounds
    // once.
    console->send("seconds 2");
    EXPECT_EQ(played(console->ask("state"), "miss"), 1);
}

TEST_F(SoundTest, TheSoundSwitchIsKeptAcrossARestart) {
    {
        auto console = start();
        Json state = console->ask("state");
        EXPECT_EQ(state["sound"], true);
        ASSERT_EQ(console->ask("click Menu/MainMenu/Sound")["clicked"], true);
        state = console->ask("state");
        EXPECT_EQ(state["sound"], false);
        // The store keeps the opposite of the state's flag: 1 for sound off, 0 for sound on.
        EXPECT_EQ(console->ask("prefs SoundOff")["value"], 1);
    }
    // A new run on the same store: still off, and the speaker shows it.
    auto console = start();
    EXPECT_EQ(console->ask("state")["sound"], false);
    const Json objects = console->ask("objects");
    std::string shown;
    for (const auto& object : objects["objects"])
        if (object["path"] == "Menu/MainMenu/Sound") shown = object["image"]["picture"].get<std::string>();
    EXPECT_EQ(shown, "SoundOffIcon");
    ASSERT_EQ(console->ask("click Menu/MainMenu/Sound")["clicked"], true);
    EXPECT_EQ(console->ask("state")["sound"], true);
    EXPECT_EQ(console->ask("prefs SoundOff")["value"], 0);
}

TEST_F(SoundTest, MuteAndTheSoundSettingSilenceTheGameWhateverTheSwitchSays) {
    struct Case {
        const char* what;
        std::string settings;
        std::vector<std::string> options;
        bool heard;
    };
    const std::vector<Case> cases = {
        {"nothing said", "{}", {}, true},
        {"--mute", "{}", {"--mute"}, false},
        {"the setting", R"({"sound": false})", {}, false},
        {"the setting on", R"({"sound": true, "language": "de"})", {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case replaces the settings of the one before, and must do so before its run starts.
        // The store is shared by the cases, but none of them clicks the switch.
        writeSettings(c.settings);
        auto console = start(c.options);
        EXPECT_EQ(console->ask("state")["sound"], c.heard);
    }
}

} // namespace
} // namespace pap::test
