// A child's tap slides. On the game's own scene, through the console: a press
// that slides up to 30 pixels still turns the card of level 1 it began on and
// still presses the menu's buttons; only on a big board, whose camera pans, is a
// press that slides past the drag distance a drag, which pans and turns nothing.

#include "console/ConsoleProcess.h"
#include "support/TestWorld.h"

#include "engine/PointerPress.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace pap::test {
namespace {

using Json = nlohmann::ordered_json;

struct Slide {
    const char* what;
    Vec2 by;
};
// Up to 30 pixels, every way, and the long way round.
const Slide slides[] = {
    {"still", {0, 0}},    {"a wobble", {3, -2}},        {"7 to the right", {7, 0}},
    {"10 up", {0, -10}},  {"20 to the left", {-20, 0}}, {"21 by 21 (30 away)", {21.2f, 21.2f}},
    {"30 down", {0, 30}}, {"30 to the right", {30, 0}},
};

class SlidingTap : public ::testing::Test {
protected:
    std::unique_ptr<ConsoleDriver> console() const {
        return std::make_unique<ConsoleDriver>(
            PEEKAPAIR_BINARY,
            std::vector<std::string>{"--headless", "--data-dir", (dir.path() / "data").string(), "--settings",
                                     (dir.path() / "settings.json").string(), "--seed", "3"},
            dir.path() / "console.log");
    }
    static Vec2 centreOf(ConsoleDriver& c, const std::string& path) {
        const Json screen = c.ask("objects " + path)["objects"][0]["screen"];
        return {screen["x"].get<float>(), screen["y"].get<float>()};
    }
    // Down at a point, moved by a slide over two frames, and let go where it ends.
    static void slide(ConsoleDriver& c, Vec2 from, Vec2 by) {
        const auto at = [](Vec2 p) { return std::to_string(p.x) + " " + std::to_string(p.y); };
        c.send("mouse down " + at(from));
        c.send("frames 1");
        c.send("mouse move " + at(from + by * 0.5f));
        c.send("frames 1");
        c.send("mouse move " + at(from + by));
        c.send("frames 1");
        c.send("mouse up");
        c.send("frames 1");
    }
    // The centre of the board's card nearest the middle of the canvas (the big
    // board reaches past the canvas's edges).
    static Vec2 middleCard(ConsoleDriver& c, const std::string& board) {
        const Vec2 middle{640, 460};
        Vec2 best{-1e9f, -1e9f};
        const Json objects = c.ask("objects " + board);
        for (const Json& o : objects["objects"]) {
            if (!o.contains("screen") || o["screen"].is_null()) continue;
            const Vec2 at{o["screen"]["x"].get<float>(), o["screen"]["y"].get<float>()};
            if ((at - middle).length() < (best - middle).length()) best = at;
        }
        return best;
    }
    static bool active(ConsoleDriver& c, const std::string& path) {
        return c.ask("objects " + path)["objects"][0]["activeInHierarchy"].get<bool>();
    }

    TempDir dir;
};

TEST_F(SlidingTap, OnLevelOneEverySlideTurnsTheCardItBeganOn) {
    auto c = console();
    for (const Slide& s : slides) {
        SCOPED_TRACE(s.what);
        c->send("start Level1");
        c->send("frames 2");
        const Vec2 card = centreOf(*c, "Boards/Easy/Level1Mode/Card0");
        slide(*c, card - s.by * 0.5f, s.by);
        c->send("frames 30");
        const Json turned = c->ask("state")["board"]["cards"][0];
        EXPECT_FALSE(turned["sideC"].get<bool>()) << turned.dump();
    }
}

TEST_F(SlidingTap, EverySlideOnAMenuButtonPressesIt) {
    auto c = console();
    for (const Slide& s : slides) {
        SCOPED_TRACE(s.what);
        c->send("reload");
        ASSERT_TRUE(active(*c, "Menu/MainMenu"));
        slide(*c, centreOf(*c, "Menu/MainMenu/Play") - s.by * 0.5f, s.by);
        EXPECT_TRUE(active(*c, "Menu/LevelSelect"));
        // And on the level screen's own paging button.
        const bool firstPage = active(*c, "Menu/LevelSelect/Pages/Page1");
        slide(*c, centreOf(*c, "Menu/LevelSelect/NextPage") - s.by * 0.5f, s.by);
        EXPECT_NE(active(*c, "Menu/LevelSelect/Pages/Page1"), firstPage);
    }
}

TEST_F(SlidingTap, OnLevelFiftyOneASlidePastTheDragDistancePansAndTurnsNothing) {
    const float d = PointerPress::dragDistance;
    struct Case {
        const char* what;
        Vec2 by;
        bool drag;
    };
    const Case cases[] = {
        {"still", {0, 0}, false},
        {"within the distance", {d * 0.7f, 0}, false},
        {"just past it", {0, -(d + 1)}, true},
        {"30 to the left", {-30, 0}, true},
    };
    auto c = console();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        c->send("start Level51");
        c->send("frames 2");
        const Json before = c->ask("state");
        const Vec2 card = middleCard(*c, "Boards/Medium/Level51Mode");
        slide(*c, card, k.by);
        c->send("frames 30");
        const Json after = c->ask("state");
        const float moved =
            std::hypot(after["camera"]["x"].get<float>() - before["camera"]["x"].get<float>(),
                       after["camera"]["y"].get<float>() - before["camera"]["y"].get<float>());
        EXPECT_EQ(moved > 1e-4f, k.drag) << moved;
        int turned = 0;
        for (const auto& card : after["board"]["cards"]) turned += card["sideC"].get<bool>() ? 0 : 1;
        EXPECT_EQ(turned, k.drag ? 0 : 1);
    }
}

} // namespace
} // namespace pap::test
