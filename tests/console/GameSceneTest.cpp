// The console on the game's own scene, where the large boards need the zoom and
// the pan: started with --level as a parent would, played with the wheel, two
// fingers and a drag, and one card tapped through hit testing.

#include "console/ConsoleJson.h"
#include "console/ConsoleProcess.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace pap::test {
namespace {

TEST(GameScene, LevelSixtyZoomedPannedAndTapped) {
    TempDir dir;
    const ProcessResult result =
        runProgram(PEEKAPAIR_BINARY,
                   {"--headless", "--level", "60", "--data-dir", (dir.path() / "data").string(), "--settings",
                    (dir.path() / "settings.json").string(), "--seed", "5"},
                   "state\n"
                   "wheel 2\nframes 1\nstate\n"
                   "touches 500 400 -60 0 780 400 60 0\nframes 1\nstate\n"
                   "mouse down 640 400\nframes 1\nmouse move 640 300\nframes 1\nstate\n"
                   "mouse move 5000 -5000\nframes 1\nstate\nmouse up\nframes 1\n"
                   "touches 500 400 60 0 780 400 -60 0\nframes 1\nstate\n"
                   "wheel -10\nframes 1\ntap Boards/Medium/Level60Mode/Card0\nframes 1\nstate\n",
                   dir.path());
    ASSERT_EQ(result.status, 0) << result.errors;
    const auto lines = result.json();
    ASSERT_EQ(lines.size(), 7u);
    const Json& dealt = lines[0];
    EXPECT_EQ(dealt["lastMode"], "Level60");
    EXPECT_EQ(dealt["mainZoomEnabled"], true);
    const float size0 = dealt["camera"]["size"].get<float>();

    EXPECT_FLOAT_EQ(lines[1]["camera"]["size"].get<float>(), size0 - 2);
    // Apart by 120 pixels: 1.2 closer.
    const float zoomed = lines[2]["camera"]["size"].get<float>();
    EXPECT_NEAR(zoomed, size0 - 3.2f, 1e-4);
    // Dragging the board up by 100 pixels moves the camera down by as much world.
    EXPECT_NEAR(lines[3]["camera"]["y"].get<float>(), -100 * 2 * zoomed / 800, 1e-4);
    EXPECT_EQ(lines[3]["camera"]["z"], -10.0);
    EXPECT_FLOAT_EQ(lines[4]["camera"]["x"].get<float>(), -2.0f);
    EXPECT_FLOAT_EQ(lines[4]["camera"]["y"].get<float>(), -3.5f);

    // Fingers closing in zoom out and send the camera home.
    EXPECT_NEAR(lines[5]["camera"]["size"].get<float>(), zoomed + 1.2f, 1e-4);
    EXPECT_EQ(lines[5]["camera"]["x"], 0.0);
    EXPECT_EQ(lines[5]["camera"]["y"], 0.0);

    // Zoomed out as far as it goes, the tap finds the first card through hit testing.
    EXPECT_FLOAT_EQ(lines[6]["camera"]["size"].get<float>(), 8.0f);
    const Json& tapped = lines[6]["board"]["cards"][0];
    EXPECT_EQ(tapped["finishedFlip"], false);
    EXPECT_EQ(tapped["angle"], 12.0);
}

} // namespace
} // namespace pap::test
