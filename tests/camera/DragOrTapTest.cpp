// A press that moves is a drag: it pans the camera of a big board and clicks no
// card; a press that stays put is a tap, as it always was.
#include "camera/CameraWorld.h"

#include "platform/PointerPress.h"
#include "platform/UiButton.h"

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

TEST_F(DragOrTapTest, OnASmallBoardADragStillClicksNothing) {
    zoom.setEnabled(false);
    press({{0, 40}});
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(panned());
    press({{3, 0}});
    EXPECT_EQ(clicks, 1);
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

TEST(DragDistance, EightPixelsOfAnOrdinaryScreenAndMoreOnADenserOne) {
    struct Case {
        const char* what;
        float dotsPerInch, screenPixelsPerCanvasPixel, canvasPixels;
    };
    const Case cases[] = {
        {"an 800 x 600 screen", 96, 0.625f, 12.8f},
        {"a window the canvas's own size", 96, 1, 8},
        {"a phone of 384 dots per inch, full screen at 1.35", 384, 1.35f, 32 / 1.35f},
        {"a screen that gives no density", 0, 1, PointerPress::dragDistance},
        {"a window drawn at no size", 96, 0, PointerPress::dragDistance},
        {"a density past belief", 100000, 1, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(PointerPress::distanceFor(c.dotsPerInch, c.screenPixelsPerCanvasPixel), c.canvasPixels,
                    1e-4);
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
