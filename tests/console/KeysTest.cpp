// Play with keys through the built program: the focus goes from the main menu
// to the level select and onto a board, Enter and Space press what it is on,
// and the back key quits.

#include "console/ConsoleJson.h"
#include "console/ConsoleProcess.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

namespace pap::test {
namespace {

bool activeInHierarchy(const Json& objects, const std::string& path) {
    for (const auto& object : objects.at("objects"))
        if (object["path"] == path) return object["activeInHierarchy"].get<bool>();
    return false;
}

class Keys : public ::testing::Test {
protected:
    void SetUp() override {
        console = std::make_unique<ConsoleDriver>(
            PEEKAPAIR_BINARY,
            std::vector<std::string>{"--headless", "--data-dir", (dir.path() / "data").string(), "--settings",
                                     (dir.path() / "settings.json").string(), "--seed", "5"},
            dir.path() / "driver.log");
        console->send("frames 2");
    }
    Json state() { return console->ask("state"); }
    std::string focus() {
        const Json f = state()["focus"];
        return f.is_null() ? "" : f.get<std::string>();
    }
    void key(const std::string& name) {
        console->send("key " + name);
        console->send("frames 1");
    }
    // Tab on until the focus is on path; every stop on the way is a different object.
    void tabTo(const std::string& path) {
        std::set<std::string> seen;
        for (std::string now = focus(); now != path; now = focus()) {
            ASSERT_TRUE(seen.insert(now).second) << "the focus went round without reaching " << path;
            key("tab");
        }
    }

    TempDir dir;
    std::unique_ptr<ConsoleDriver> console;
};

// Two presses of a key given before one frame are two presses, one frame
// after the other, as in the window: they move the focus as far as two
// presses a frame apart do.
TEST_F(Keys, TwoPressesOfAKeyBeforeAFrameAreBothPressed) {
    key("tab");
    const std::string first = focus();
    key("tab");
    const std::string second = focus();
    ASSERT_NE(first, second);

    ConsoleDriver again(PEEKAPAIR_BINARY,
                        {"--headless", "--data-dir", (dir.path() / "again").string(), "--settings",
                         (dir.path() / "settings.json").string(), "--seed", "5"},
                        dir.path() / "again.log");
    again.send("frames 2");
    again.send("key tab");
    again.send("key tab");
    again.send("frames 1");
    const Json afterOne = again.ask("state")["focus"];
    EXPECT_EQ(afterOne.is_null() ? "" : afterOne.get<std::string>(), first);
    again.send("frames 1");
    const Json afterTwo = again.ask("state")["focus"];
    EXPECT_EQ(afterTwo.is_null() ? "" : afterTwo.get<std::string>(), second);
}

TEST_F(Keys, FromTheMainMenuThroughTheLevelSelectOntoABoardAndOut) {
    EXPECT_TRUE(state()["focus"].is_null());
    // The first key shows the focus, at the top of the menu in reading order, and presses nothing.
    key("down");
    EXPECT_EQ(focus(), "Menu/MainMenu/Sound");
    EXPECT_EQ(state()["sound"], true);
    EXPECT_EQ(state()["active"]["parentalGate"], false);

    tabTo("Menu/MainMenu/Play");
    key("enter");
    const Json objects = console->ask("objects");
    EXPECT_TRUE(activeInHierarchy(objects, "Menu/LevelSelect"));
    EXPECT_EQ(focus(), ""); // the main menu's button went with its screen

    // A locked level takes the focus as it takes a tap: a press on it answers with
    // its sound and opens nothing.
    key("right");
    tabTo("Menu/LevelSelect/Pages/Page1/Level2Button");
    key("enter");
    EXPECT_EQ(state()["sounds"], Json({{"locked", 1}}));
    EXPECT_EQ(state()["lastMode"], "");
    key("left");
    EXPECT_EQ(focus(), "Menu/LevelSelect/Pages/Page1/Level1Button");
    key("space");
    Json s = state();
    EXPECT_EQ(s["lastMode"], "Level1");
    EXPECT_EQ(s["board"]["active"], true);

    // On the board: the bar's controls first, then the cards in reading order.
    key("right");
    EXPECT_EQ(focus(), "HUD/Home");
    key("right");
    EXPECT_EQ(focus(), "HUD/Hint");
    key("right");
    const std::string firstCard = focus();
    const std::string board = "Boards/Easy/Level1Mode/";
    EXPECT_EQ(firstCard, board + "Card0");
    key("enter");
    console->send("frames 20");
    s = state();
    EXPECT_TRUE(s["board"]["cards"][0]["sideC"] == false) << s["board"]["cards"][0];
    // The card turned stays focused; the next goes on along the row.
    EXPECT_EQ(focus(), firstCard);
    key("right");
    EXPECT_NE(focus(), firstCard);
    EXPECT_EQ(focus(), board + "Card1");

    key("back");
    EXPECT_EQ(state()["quit"], true);
}

TEST_F(Keys, KeysHeldDownAndLetGoAndRefusedNames) {
    console->send("key right down");
    console->send("frames 3");
    EXPECT_EQ(focus(), "Menu/MainMenu/Sound"); // a held key pressed once
    console->send("key right up");
    console->send("frames 1");
    console->send("key right down");
    console->send("frames 1");
    EXPECT_EQ(focus(), "Menu/MainMenu/GrownUps");
    console->send("key right up");
    const Json refused = console->ask("key escape");
    EXPECT_NE(refused["error"].get<std::string>().find("up, down, left, right, enter, space, tab and back"),
              std::string::npos);
    console->send("key back down");
    console->send("frames 1");
    EXPECT_EQ(state()["quit"], true);
}

} // namespace
} // namespace pap::test
