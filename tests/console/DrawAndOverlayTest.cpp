// The console sees what the window shows: the draw list of the frame, the
// advertising overlay's hold on input, and every sound, through the built
// program on the small scene of tests/data/console and on the game's own.

#include "console/ConsoleJson.h"
#include "console/ConsoleProcess.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace pap::test {
namespace {

namespace fs = std::filesystem;

class DrawAndOverlay : public ::testing::Test {
protected:
    // The small scene, or with extra arguments the game's own.
    std::unique_ptr<ConsoleDriver> drive(std::vector<std::string> gameScene = {}) const {
        std::vector<std::string> args{"--headless",
                                      "--data-dir",
                                      (dir.path() / "data").string(),
                                      "--settings",
                                      (dir.path() / "settings.json").string(),
                                      "--seed",
                                      "11"};
        if (gameScene.empty()) gameScene = {"--scene", smallScene().string()};
        args.insert(args.end(), gameScene.begin(), gameScene.end());
        return std::make_unique<ConsoleDriver>(PEEKAPAIR_BINARY, args, dir.path() / "driver.log");
    }
    static fs::path smallScene() { return fs::path(PEEKAPAIR_TEST_DATA) / "console" / "scene.json"; }
    TempDir dir;
};

// The items of a draw list that show an object at or below a path.
std::vector<Json> itemsUnder(const Json& draw, const std::string& path) {
    std::vector<Json> found;
    for (const auto& item : draw.at("draw"))
        if (item["path"].is_string() && item["path"].get<std::string>().rfind(path, 0) == 0)
            found.push_back(item);
    return found;
}

Json objectAt(const Json& objects, const std::string& path) {
    for (const auto& object : objects.at("objects"))
        if (object["path"] == path) return object;
    return nullptr;
}

TEST_F(DrawAndOverlay, LevelOnesCardsAreDrawnWhereTheyAreClickedAndTheFirstTurnsToItsFace) {
    auto console = drive();
    console->send("start Level1");
    const Json objects = console->ask("objects");
    Json draw = console->ask("draw");
    const std::vector<Json> cards = itemsUnder(draw, "Boards/Level1Mode/");
    ASSERT_EQ(cards.size(), 4u);
    for (const auto& card : cards) {
        SCOPED_TRACE(card.dump());
        EXPECT_EQ(card["kind"], "picture");
        EXPECT_EQ(card["picture"], "DotBack");
        const Json screen = objectAt(objects, card["path"].get<std::string>())["screen"];
        ASSERT_TRUE(screen.is_object());
        for (const char* key : {"x", "y", "width", "height"}) EXPECT_EQ(card[key], screen[key]) << key;
    }
    // The board comes first, the level's label and controls above it.
    EXPECT_EQ(draw["draw"][0]["path"], cards[0]["path"]);

    console->ask("card 0");
    console->send("frames 20");
    draw = console->ask("draw");
    const Json face = console->ask("state")["board"]["cards"][0]["face"];
    const Json first = itemsUnder(draw, "Boards/Level1Mode/Card0").at(0);
    EXPECT_EQ(first["picture"], face);
    EXPECT_EQ(first["turn"], 180.0);
    EXPECT_EQ(first["scaleX"], 1.0);
    EXPECT_EQ(itemsUnder(draw, "Boards/Level1Mode/Card1").at(0)["picture"], "DotBack");
}

TEST_F(DrawAndOverlay, HalfWayThroughItsTurnACardIsDrawnNarrowerAboutItsCentre) {
    auto console = drive();
    console->send("start Level1");
    const Json before = itemsUnder(console->ask("draw"), "Boards/Level1Mode/Card0").at(0);
    console->ask("card 0");
    console->send("frames 5"); // 60 degrees
    const Json turning = itemsUnder(console->ask("draw"), "Boards/Level1Mode/Card0").at(0);
    EXPECT_EQ(turning["x"], before["x"]);
    EXPECT_EQ(turning["width"], before["width"]);
    EXPECT_NEAR(turning["turn"].get<double>(), 60, 1e-4);
    EXPECT_NEAR(turning["scaleX"].get<double>(), 0.5, 1e-4);
    EXPECT_EQ(turning["picture"], "DotBack");
}

TEST_F(DrawAndOverlay, AClickOnACardRecordsItsTurnSound) {
    auto console = drive();
    console->send("start Level1");
    const Json card = itemsUnder(console->ask("draw"), "Boards/Level1Mode/Card2").at(0);
    console->send("tap " + card["x"].dump() + " " + card["y"].dump());
    EXPECT_EQ(console->ask("state")["sounds"].value("turn", 0), 0);
    console->send("frames 1"); // the tap's frame: the click, and the card's first step
    EXPECT_EQ(console->ask("state")["sounds"].value("turn", 0), 1);
    console->send("frames 30");
    EXPECT_EQ(console->ask("state")["sounds"].value("turn", 0), 1);
}

Json tapOn(ConsoleDriver& console, const std::string& path) {
    const Json object = objectAt(console.ask("objects"), path);
    if (!object.is_object() || !object["screen"].is_object())
        throw std::runtime_error("no place for " + path);
    console.send("tap " + object["screen"]["x"].dump() + " " + object["screen"]["y"].dump());
    console.send("frames 1");
    return object;
}

TEST_F(DrawAndOverlay, AnInterstitialAfterAWinTakesTapsAndTheBackKeyClosesItAndPlayGoesOn) {
    auto console = drive({"--level", "1"});
    for (auto [a, b] : pairsOf(console->ask("state"))) {
        ASSERT_EQ(console->ask("card " + std::to_string(a))["clicked"], true);
        ASSERT_EQ(console->ask("card " + std::to_string(b))["clicked"], true);
        console->send("frames 2");
    }
    console->send("seconds 2.5"); // the celebration, and the advertisement has loaded
    Json objects = console->ask("objects");
    ASSERT_EQ(objectAt(objects, "HUD/Home")["activeInHierarchy"], true); // in reach but for the advertisement
    ASSERT_EQ(console->ask("click " + pathBoundTo(objects, "passCongrats"))["clicked"], true);
    ASSERT_EQ(console->ask("state")["ads"]["showing"], true);
    const Json draw = console->ask("draw");
    ASSERT_FALSE(draw["draw"].empty());
    EXPECT_EQ(draw["draw"].back()["path"], nullptr); // the overlay above everything
    int covers = 0;
    for (const auto& item : draw["draw"]) covers += item.value("coversWindow", false);
    EXPECT_EQ(covers, 1);

    // A tap where the home button lies changes nothing.
    const Json before = console->ask("state");
    tapOn(*console, "HUD/Home");
    console->send("frames 2");
    Json state = console->ask("state");
    EXPECT_EQ(state["scenesLoaded"], before["scenesLoaded"]);
    EXPECT_EQ(state["ads"]["showing"], true);
    EXPECT_EQ(state["lastMode"], "Level1");
    EXPECT_EQ(state["menuActive"], before["menuActive"]);
    EXPECT_EQ(objectAt(console->ask("objects"), "WinPanel")["activeInHierarchy"], false);

    // The back key closes the advertisement and does not quit.
    console->send("key back down");
    console->send("frames 1");
    state = console->ask("state");
    EXPECT_EQ(state["ads"]["showing"], false);
    EXPECT_EQ(state["quit"], false);
    console->send("frames 5"); // still held: still the advertisement's
    console->send("key back up");
    console->send("frames 1");
    EXPECT_EQ(console->ask("state")["quit"], false);
    objects = console->ask("objects");
    EXPECT_EQ(objectAt(objects, "WinPanel")["activeInHierarchy"], true);

    // And the game goes on: the level again from the win panel.
    const std::string again = pathBoundTo(objects, "RestartLevel");
    ASSERT_FALSE(again.empty());
    tapOn(*console, again);
    state = console->ask("state");
    EXPECT_EQ(state["board"]["active"], true);
    EXPECT_EQ(state["matchsATM"], 0);
    EXPECT_EQ(state["quit"], false);
    // Now home is the game's again.
    const int loads = state["scenesLoaded"].get<int>();
    tapOn(*console, "HUD/Home");
    EXPECT_EQ(console->ask("state")["scenesLoaded"], loads + 1);
}

} // namespace
} // namespace pap::test
