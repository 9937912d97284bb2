// The program on the page's assets and their prepared scene (--prepared-scene,
// as the browser starts): every object, board and drawn item the same as from
// the game's own scene files.

#include "console/ConsoleJson.h"
#include "console/ConsoleProcess.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pap::test {
namespace {

// Runs the game headless on a console script, with a fixed seed and a data directory and settings
// path of its own, so that two runs differ only in the extra arguments and can be compared line by
// line. One test plays a single script with and without the prepared scene; the other pairs the
// prepared file with a different scene and expects a fallback. Both search standard error to learn
// which source was read.
ProcessResult play(const std::vector<std::string>& extra, const std::string& script) {
    TempDir dir;
    std::vector<std::string> args{"--headless",
                                  "--mute",
                                  "--seed",
                                  "42",
                                  "--verbose",
                                  "--data-dir",
                                  (dir.path() / "data").string(),
                                  "--settings",
                                  (dir.path() / "settings.json").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return runProgram(PEEKAPAIR_BINARY, args, script, dir.path());
}

TEST(PreparedSceneProgram, PrintsTheSameObjectsBoardsAndDrawingAsTheJson) {
    std::string script = "objects\ndraw\n";
    // Level 5, for example, adds "start Level5", "state" and "draw".
    for (const int level : {1, 5, 12, 51, 100})
        script += "start Level" + std::to_string(level) + "\nstate\ndraw\n";
    // These cards lie on the board started last, Level100; the 90 frames let their turns finish
    // before the final state is printed.
    script += "card 0\ncard 1\nframes 90\nstate\n";
    const ProcessResult json = play({}, script);
    const std::string assets = PEEKAPAIR_WEB_ASSETS;
    const ProcessResult prepared =
        play({"--scene", assets + "/scene.json", "--prepared-scene", assets + "/scene.prepared"}, script);
    ASSERT_EQ(json.status, 0) << json.errors;
    ASSERT_EQ(prepared.status, 0) << prepared.errors;
    // Equal output alone would prove nothing, since a fallback to the JSON would print the same
    // lines.
    EXPECT_NE(prepared.errors.find("scene: read from its prepared form"), std::string::npos)
        << "the prepared scene was read: " << prepared.errors;
    EXPECT_EQ(prepared.errors.find("not used"), std::string::npos) << prepared.errors;
    // Stops here on a mismatch, because the loop indexes both lists by the JSON run's length.
    ASSERT_EQ(prepared.lines.size(), json.lines.size());
    for (std::size_t i = 0; i < json.lines.size(); ++i)
        EXPECT_EQ(prepared.lines[i], json.lines[i]) << "line " << i;
}

TEST(PreparedSceneProgram, AnotherScenesPreparedFileIsRefusedWithALineAndTheGamePlays) {
    const std::string other = std::string(PEEKAPAIR_TEST_DATA) + "/scenes/small.json";
    const ProcessResult run =
        play({"--scene", other, "--prepared-scene", std::string(PEEKAPAIR_WEB_ASSETS) + "/scene.prepared"},
             "state\n");
    // A refused prepared file must not make the program fail.
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_NE(run.errors.find("the prepared scene is not used"), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find("the scene is read from " + other), std::string::npos) << run.errors;
}

} // namespace
} // namespace pap::test
