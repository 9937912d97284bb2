// A press that moves is a drag: it pans the camera of a big board and clicks no
// card; a press that stays put is a tap, as it always was.
#include "camera/CameraWorld.h"

#include "engine/PointerPress.h"
#include "engine/UiButton.h"

#include <gtest/gtest.h>

#include <cmath>

namespace pap {
namespace {

constexpr Vec2 centre = test::canvasCentre;

struct DragOrTapTest : ::testing::Test, test::CameraWorld {
    SceneObject& card = world.engine.createRoot("card");
    int clicks = 0;

    DragOrTapTest() {
        card.size = {4, 4}; // 320 canvas pixels across, about the centre
        card.addComponent<UiButton>().addListener({}, [this] { ++clicks; });
    }

    void frame(bool down, bool held, bool up, Vec2 pointer) {
        world.engine.step(mouse(down, held, up, pointer));
    }
    // Down at the centre, along the path frame by frame, up where the path ends.
    void press(const std::vector<Vec2>& path) {
        frame(true, true, false, centre);
        for (Vec2 offset : path) frame(false, true, false, centre + offset);
        frame(false, false, true, centre + (path.empty() ? Vec2{} : path.back()));
    }
    bool panned() const {
        const Vec3 p = cameraObject.position();
        return std::abs(p.x) > 1e-6f || std::abs(p.y) > 1e-6f;
    }
};

TEST_F(DragOrTapTest, APressThatMovesPastTheDragDistanceIsADragOnTheCardAndTheCamera) {
    const float d = PointerPress::dragDistance;
    struct Case {
        const char* what;
        std::vector<Vec2> path;
        bool clicks;
    };
    const Case cases[] = {
        {"still", {}, true},
        {"a wobble of 3 pixels", {{2, 1}, {-1, 3}, {0, 2}}, true},
        {"just within the distance", {{d * 0.6f, d * 0.79f}}, true},
        {"at the distance exactly", {{d, 0}}, true},
        {"just past it", {{d + 0.5f, 0}}, false},
        {"a long drag", {{20, 0}, {60, 10}, {120, 40}}, false},
        {"out and back to where it began", {{0, 30}, {0, 2}}, false},
        {"a diagonal of 10 by 10", {{10, 10}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clicks = 0;
        cameraObject.setPosition({0, 0, -10});
        press(c.path);
        EXPECT_EQ(clicks, c.clicks ? 1 : 0);
        EXPECT_EQ(panned(), !c.clicks);
    }
}

TEST_F(DragOrTapTest, ATapWithinOneFrameClicksAndADragCatchesUpWithThePointer) {
    frame(true, false, true, centre);
    EXPECT_EQ(clicks, 1);

    // Below the drag distance the board stays; past it, the point pressed on
    // comes under the pointer at once (0.0125 world units a pixel).
    frame(true, true, false, centre);
    frame(false, true, false, centre + Vec2{10, 0});
    EXPECT_FALSE(panned());
    frame(false, true, false, centre + Vec2{40, 0});
    EXPECT_FLOAT_EQ(cameraObject.position().x, -0.5f);
    frame(false, false, true, centre + Vec2{40, 0});
    EXPECT_EQ(clicks, 1);
}

TEST_F(DragOrTapTest, WhereNothingPansAPressThatSlidesStillClicks) {
    // A small board (the zoom off), and a control on the screen above a big one.
    SceneObject& control = world.engine.createRoot("control", Space::Screen);
    control.localPosition = {100, 100, 0};
    control.size = {96, 96};
    int controlClicks = 0;
    control.addComponent<UiButton>().addListener({}, [&] { ++controlClicks; });
    const auto pressAt = [&](Vec2 at, Vec2 slide) {
        frame(true, true, false, at);
        frame(false, true, false, at + slide);
        frame(false, false, true, at + slide);
    };
    for (float slide : {0.f, 10.f, 30.f, 45.f}) {
        SCOPED_TRACE(slide);
        clicks = controlClicks = 0;
        zoom.setEnabled(false);
        press({{0, slide}});
        EXPECT_EQ(clicks, 1);
        EXPECT_FALSE(panned());

        zoom.setEnabled(true);
        pressAt({100, 100}, {slide * 0.6f, -slide * 0.8f});
        EXPECT_EQ(controlClicks, 1);
        EXPECT_FALSE(panned());
    }
    // Let go off the control it began on: no click.
    controlClicks = 0;
    pressAt({100, 100}, {60, 0});
    EXPECT_EQ(controlClicks, 0);
}

TEST_F(DragOrTapTest, APressWithdrawnForAPinchLeavesTheNextTapAlone) {
    frame(true, true, false, centre);
    frame(false, true, false, centre + Vec2{50, 0});
    FrameInput pinch; // the second finger took the press away without a release
    pinch.touches = {{{500, 400}, {}}, {{700, 400}, {}}};
    world.engine.step(pinch);
    world.engine.step({});
    frame(true, false, true, centre);
    EXPECT_EQ(clicks, 1);
}

TEST(DragDistance, ThreeMillimetresOfTheScreenAndNeverLessThanItsSlop) {
    struct Case {
        const char* what;
        float dotsPerInch, screenPixelsPerCanvasPixel, slop, canvasPixels;
    };
    constexpr float inch = 25.4f / 3; // so many times 3 mm in an inch
    const Case cases[] = {
        {"an 800 x 600 screen of 96 dots per inch", 96, 0.625f, 8, 96 / inch / 0.625f},
        {"a window the canvas's own size", 96, 1, 8, 96 / inch},
        {"a phone of 458 dots per inch (3 a CSS pixel) at 1.35", 458, 1.35f, 24, 458 / inch / 1.35f},
        {"a coarse screen of 60 dots per inch: the slop", 60, 1, 8, 8},
        {"a screen that gives no density: the slop", 0, 2, 8, 4},
        {"a window drawn at no size", 96, 0, 8, PointerPress::dragDistance},
        {"no density and no slop", 0, 1, 0, PointerPress::dragDistance},
        {"a density past belief", 100000, 1, 8, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(PointerPress::distanceFor(c.dotsPerInch, c.screenPixelsPerCanvasPixel, c.slop),
                    c.canvasPixels, 1e-3);
    }
}

TEST_F(DragOrTapTest, TheEnginesDragDistanceIsTheFrontendsToSet) {
    world.engine.setDragDistance(30);
    press({{25, 0}});
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(panned());
    press({{31, 0}});
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(panned());
}

} // namespace
} // namespace pap
