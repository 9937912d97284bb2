// The game's own scene won from level 1 to level 100 in a row through the
// console, by a player who clicks cards in pairs and never calls the win.

#include "console/HundredLevels.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace pap::test {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> consoleArgs(const TempDir& dir, const fs::path& dataDir) {
    return {
        "--headless", "--data-dir", dataDir.string(), "--settings", (dir.path() / "settings.json").string(),
        "--seed",     "2024"};
}

TEST(HundredLevels, WonInARowThroughClicksAndEveryLevelOpensAfterAReload) {
    TempDir dir;
    // Every won level's interstitial is shown and closed: no frequency cap.
    std::ofstream(dir.path() / "settings.json") << R"({"adMinutesBetween": 0})";
    auto console = std::make_unique<ConsoleDriver>(PEEKAPAIR_BINARY, consoleArgs(dir, dir.path() / "data"),
                                                   dir.path() / "stderr.txt");
    HundredLevelsResult played;
    ASSERT_NO_THROW(played = winAllHundredLevels(*console)) << readWholeFile(dir.path() / "stderr.txt");
    EXPECT_EQ(played.cardsClicked, 3198);
    EXPECT_EQ(played.advertisementsClosed, 99);
    int levelButtons = 0;
    ASSERT_NO_THROW(levelButtons = checkEveryLevelOpen(*console));
    EXPECT_EQ(levelButtons, 100);
    EXPECT_EQ(console->ask("prefs Level100Button")["value"], 1);
    const std::vector<std::string> sent = console->sent();
    const std::vector<std::string> answers = console->received();
    const ProcessResult ended = console->finish();
    ASSERT_EQ(ended.status, 0);
    EXPECT_TRUE(ended.lines.empty());

    // The commands as one script, run again with the same seed on a fresh store,
    // print the very same answers.
    std::string script;
    for (const auto& line : sent) script += line + "\n";
    const ProcessResult replay =
        runProgram(PEEKAPAIR_BINARY, consoleArgs(dir, dir.path() / "replay"), script, dir.path());
    ASSERT_EQ(replay.status, 0) << replay.errors;
    EXPECT_EQ(replay.lines, answers);
    RecordProperty("replay_cpu_seconds", std::to_string(replay.cpuSeconds));
    RecordProperty("replay_peak_megabytes", std::to_string(replay.peakMegabytes));
}

} // namespace
} // namespace pap::test
