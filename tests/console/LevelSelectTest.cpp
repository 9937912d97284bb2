// The level-select screen of the game's own scene through the console: the
// badges show the saved progress, and a tap on a locked level answers with a
// shake and a sound and starts nothing.

#include "console/ConsoleJson.h"
#include "console/ConsoleProcess.h"
#include "support/TestWorld.h"

#include "platform/linux/PrefsStore.h"

#include <gtest/gtest.h>

namespace pap::test {
namespace {

const std::string page1 = "Menu/LevelSelect/Pages/Page1/";

bool activeAt(const Json& objects, const std::string& path) {
    for (const Json& o : objects["objects"])
        if (o["path"] == path) return o["activeInHierarchy"].get<bool>();
    ADD_FAILURE() << "no object " << path;
    return false;
}

TEST(LevelSelectScreen, TheBadgesShowTheProgressAndALockedLevelShakesAndSounds) {
    TempDir dir;
    {
        QuietLog log;
        PrefsStore store(dir.path() / "data" / "progress.sqlite3", log);
        store.SetInt("Level1Button", 1);
        store.SetInt("Level2Button", 1);
        store.flush();
    }
    const std::vector<std::string> args = headlessIn(dir.path(), "5");
    const std::string script = "click Menu/MainMenu/Play\nframes 1\nobjects " + page1 + "\ntap " + page1 +
                               "Level4Button\nframes 3\nstate\nobjects " + page1 + "Level4Button\n";
    const ProcessResult result = runProgram(PEEKAPAIR_BINARY, args, script, dir.path());
    ASSERT_EQ(result.status, 0) << result.errors;
    const auto lines = result.json();
    ASSERT_EQ(lines.size(), 4u) << result.errors;

    const Json& before = lines[1];
    const auto at = [&](int level, const char* badge) {
        return activeAt(before,
                        "Menu/LevelSelect/Pages/Page1/Level" + std::to_string(level) + "Button/" + badge);
    };
    EXPECT_TRUE(at(1, "Star") && at(2, "Star"));
    EXPECT_FALSE(at(1, "Lock") || at(2, "Lock") || at(3, "Lock") || at(3, "Star"));
    EXPECT_TRUE(at(3, "Next"));
    EXPECT_FALSE(at(1, "Next") || at(4, "Next"));
    for (int level = 4; level <= 20; ++level) EXPECT_TRUE(at(level, "Lock")) << level;

    const Json& state = lines[2];
    EXPECT_EQ(state["lastMode"], "");
    EXPECT_EQ(state["sounds"], Json({{"locked", 1}}));
    // Mid-shake, the button is off its place in the grid, to the side only.
    const Json& shaken = lines[3]["objects"][0]["screen"];
    const Json* rest = nullptr;
    for (const Json& o : before["objects"])
        if (o["path"] == page1 + "Level4Button") rest = &o["screen"];
    ASSERT_NE(rest, nullptr);
    EXPECT_NE(shaken["x"], (*rest)["x"]);
    EXPECT_EQ(shaken["y"], (*rest)["y"]);
}

} // namespace
} // namespace pap::test
