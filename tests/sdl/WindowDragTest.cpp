// A pan is not a tap, with the mouse and with a finger, through the window's
// own input path: on a big board a press that moves past the drag distance
// turns no card and pans; one that stays put turns the card it is on. On a
// small board, where nothing pans, a press that slides turns its card all the same.
#include "WindowSession.h"

#include "engine/PointerPress.h"

#include <gtest/gtest.h>

#include <cmath>

namespace pap::test {
namespace {

enum class Device { Mouse, Finger };

// Presses at a point and lets go distance pixels to its right.
void pressAndMove(WindowSession& w, Device device, Vec2 at, float distance) {
    const auto point = [](Vec2 p) { return std::to_string(p.x) + " " + std::to_string(p.y); };
    const Vec2 end{at.x + distance, at.y};
    if (device == Device::Mouse) {
        w.run("mouse down " + point(at));
        w.run("frames 1");
        w.run("mouse move " + point(end));
        w.run("frames 1");
        w.run("mouse up");
        w.run("frames 1");
    } else {
        // One finger lands at the point and moves within the frame; it is lifted after the next.
        w.run("touches " + point(end) + " " + std::to_string(distance) + " 0");
        w.run("frames 2");
    }
}

struct Case {
    const char* what;
    Device device;
    float distance;
    bool tap; // on a board that pans
};
const Case cases[] = {
    {"a mouse click", Device::Mouse, 0, true},
    {"a mouse click with a wobble", Device::Mouse, 6, true},
    {"a mouse drag", Device::Mouse, 40, false},
    {"a finger tap", Device::Finger, 0, true},
    {"a finger tap with a wobble", Device::Finger, 8, true},
    {"a finger drag", Device::Finger, 2 * PointerPress::dragDistance, false},
};

TEST(WindowDrag, OnASmallBoardEveryPressTurnsTheCardItBeganOn) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WindowSession w;
        w.run("start Level1");
        w.run("frames 2");
        const Vec2 card = w.rect("Boards/Easy/Level1Mode/Card0").centre;
        pressAndMove(w, c.device, card - Vec2{c.distance / 2, 0}, c.distance);
        w.run("frames 20");
        EXPECT_FALSE(w.state()["board"]["cards"][0]["sideC"].get<bool>());
    }
}

TEST(WindowDrag, OnABigBoardADragPansAndTurnsNothingAndATapPansNothing) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WindowSession w;
        w.run("start Level60");
        w.run("frames 2");
        pressAndMove(w, c.device, {640, 400}, -c.distance);
        w.run("frames 20");
        const Json s = w.state();
        const float x = s["camera"]["x"].get<float>();
        if (c.tap) {
            EXPECT_FLOAT_EQ(x, 0);
        } else {
            // The board follows the pointer: left by the distance at 80 pixels a unit.
            EXPECT_NEAR(x, c.distance / 80, 1e-3);
            for (const auto& card : s["board"]["cards"]) EXPECT_TRUE(card["sideC"].get<bool>());
        }
    }
}

} // namespace
} // namespace pap::test
