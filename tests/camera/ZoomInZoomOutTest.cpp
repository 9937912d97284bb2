/*
 * Drives a main camera and its zoom through whole engine frames of made-up input, then compares
 * the camera's size and position with values worked out by hand. Each helper builds the input of
 * one frame, and frame() hands it to the engine. What a frame does carries over to the next: a
 * press stores a world point, and later held frames pan the camera against it. Tables of cases
 * therefore reset the camera before each row.
 */
#include "camera/CameraWorld.h"

#include <gtest/gtest.h>

namespace pap {
namespace {

constexpr Vec2 middle = test::canvasCentre;

struct ZoomTest : ::testing::Test, test::CameraWorld {
    // At size 5 the view is 10 world units high over the 800 pixels of the canvas, which gives the
    // 0.0125 units a pixel that the numbers below rest on.
    ZoomTest() { camera.orthographicSize = 5; }

    void frame(const FrameInput& input = {}) { world.engine.step(input); }

    // Each touch is where the finger is now and how far it moved in this frame, so its earlier
    // place is p minus d. For {540, 400} with {-50, 0} that is {590, 400}.
    static FrameInput pinch(Vec2 p0, Vec2 d0, Vec2 p1, Vec2 d1) {
        FrameInput in;
        in.touches = {{p0, d0}, {p1, d1}};
        return in;
    }
    static FrameInput wheel(float w) {
        FrameInput in;
        in.wheel = w;
        return in;
    }
    static FrameInput press(Vec2 pointer) { return mouse(true, true, false, pointer); }
    static FrameInput hold(Vec2 pointer) { return mouse(false, true, false, pointer); }

    Vec3 position() const { return cameraObject.position(); }
};

void expectAt(Vec3 actual, Vec3 expected) {
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
    EXPECT_FLOAT_EQ(actual.z, expected.z);
}

// The bounds hold even in a frame without input: 10 comes down to 8 and 0.5 goes up to 1. Being
// pulled in this way is no zoom gesture, so the camera stays at (1, 1) and isn't sent home.
TEST_F(ZoomTest, TheFirstFrameHoldsTheSizeWithinItsBoundsWithoutAnyInput) {
    camera.orthographicSize = 10;
    cameraObject.setPosition({1, 1, -10});
    frame();
    EXPECT_FLOAT_EQ(camera.orthographicSize, 8);
    expectAt(position(), {1, 1, -10});

    camera.orthographicSize = 0.5f;
    frame();
    EXPECT_FLOAT_EQ(camera.orthographicSize, 1);
}

// The change of size is the old distance between the fingers less the new one, times 0.01. In the
// diagonal row the fingers go from 150 apart (120 by 90) to 200 (160 by 120), so 5 becomes 4.5.
// Fingers that move alike keep their distance and change nothing.
TEST_F(ZoomTest, PinchChangesTheSizeByAHundredthPerUnitAndGoesHomeOnlyWhenShrinking) {
    struct Case {
        const char* what;
        FrameInput input;
        float size;
        Vec3 position;
    };
    const Case cases[] = {
        {"apart by 100", pinch({540, 400}, {-50, 0}, {740, 400}, {50, 0}), 4, {1, 1, -10}},
        {"together by 100", pinch({640, 400}, {50, 0}, {640, 400}, {-50, 0}), 6, {0, 0, -10}},
        {"both moved alike", pinch({600, 300}, {30, 40}, {700, 300}, {30, 40}), 5, {1, 1, -10}},
        {"apart by 50 diagonally", pinch({560, 340}, {-24, -18}, {720, 460}, {16, 12}), 4.5f, {1, 1, -10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        camera.orthographicSize = 5;
        cameraObject.setPosition({1, 1, -10});
        frame(c.input);
        EXPECT_FLOAT_EQ(camera.orthographicSize, c.size);
        expectAt(position(), c.position);
    }
}

TEST_F(ZoomTest, WheelZoomsInByItsValueAndOutToTheHomePosition) {
    cameraObject.setPosition({1.5f, -2, -10});
    frame(wheel(0.1f));
    EXPECT_FLOAT_EQ(camera.orthographicSize, 4.9f);
    expectAt(position(), {1.5f, -2, -10});

    frame(wheel(-0.1f));
    EXPECT_FLOAT_EQ(camera.orthographicSize, 5.0f);
    expectAt(position(), {0, 0, -10});

    // The zoom out above already brought the camera home, so it is moved away again to show that a
    // size beyond the starting one returns it too.
    cameraObject.setPosition({1, 1, -10});
    frame(wheel(-0.1f));
    EXPECT_FLOAT_EQ(camera.orthographicSize, 5.1f);
    expectAt(position(), {0, 0, -10});
}

// Each step would overshoot if it weren't held. The pinch from 300 to 600 pixels apart takes 3 off
// a size of 1, and the one from 600 to 0 adds 6 to a size of 8.
TEST_F(ZoomTest, ZoomStopsAtTheSizeBoundsForPinchAndWheel) {
    camera.orthographicSize = 1;
    frame(wheel(0.5f));
    EXPECT_FLOAT_EQ(camera.orthographicSize, 1);
    frame(pinch({340, 400}, {-150, 0}, {940, 400}, {150, 0}));
    EXPECT_FLOAT_EQ(camera.orthographicSize, 1);

    camera.orthographicSize = 8;
    frame(wheel(-3));
    EXPECT_FLOAT_EQ(camera.orthographicSize, 8);
    frame(pinch({640, 400}, {300, 0}, {640, 400}, {-300, 0}));
    EXPECT_FLOAT_EQ(camera.orthographicSize, 8);

    // The scene's own bounds.
    zoom.zoomOutMin = 2;
    zoom.zoomOutMax = 3;
    camera.orthographicSize = 5;
    // An idle frame is enough to apply the new bounds, bringing 5 down to 3. The wheel then asks
    // for 3 - 4 = -1 and gets 2.
    frame();
    EXPECT_FLOAT_EQ(camera.orthographicSize, 3);
    frame(wheel(4));
    EXPECT_FLOAT_EQ(camera.orthographicSize, 2);
}

TEST_F(ZoomTest, DragKeepsThePressedPointUnderThePointer) {
    frame(press(middle));
    // The stored point is in world units and carries the camera's own z, hence -10.
    expectAt(zoom.touchStartPoint(), {0, 0, -10});
    // 40 pixels left and 20 up at 0.0125 world units per pixel.
    frame(hold({600, 380}));
    expectAt(position(), {0.5f, -0.25f, -10});
    const Vec3 under = camera.ScreenToWorldPoint({600, 380});
    EXPECT_FLOAT_EQ(under.x, zoom.touchStartPoint().x);
    EXPECT_FLOAT_EQ(under.y, zoom.touchStartPoint().y);
}

// The camera moves against the pointer and is held to x from -2 to 2 and y from -3.5 to 3. In the
// first row the pointer goes 200 pixels left and 320 up, asking for (2.5, -4) and getting (2,
// -3.5).
TEST_F(ZoomTest, DragClampsXThenYAndSetsZ) {
    struct Case {
        const char* what;
        Vec2 pointer;
        Vec3 expected;
    };
    const Case cases[] = {
        {"to x 2.5, y -4", {440, 80}, {2, -3.5f, -10}},
        {"to y 3.2", {640, 656}, {0, 3, -10}},
        {"to x -2.5, y 3", {840, 640}, {-2, 3, -10}},
        {"to y -3.5 exactly", {640, 120}, {0, -3.5f, -10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The reset must come before the press, because the world point the press stores depends
        // on where the camera stands.
        cameraObject.setPosition({0, 0, -10});
        frame(press(middle));
        frame(hold(c.pointer));
        expectAt(position(), c.expected);
    }
}

TEST_F(ZoomTest, TwoTouchesPreventADragAndOtherTouchCountsPreventAPinch) {
    frame(press(middle));
    cameraObject.setPosition({1, 1, -10});
    FrameInput both = pinch({600, 300}, {0, 0}, {700, 300}, {0, 0});
    both.mouseHeld = true;
    // With the button held this far from the pressed point, a single pointer would pan. The
    // fingers themselves don't move, so the size must stay as well.
    both.pointer = {300, 100};
    frame(both);
    expectAt(position(), {1, 1, -10});
    EXPECT_FLOAT_EQ(camera.orthographicSize, 5);

    for (int count : {1, 3}) {
        SCOPED_TRACE(count);
        FrameInput in;
        // With three touches the first two part by 50 pixels, which as a pinch would bring the
        // size to 4.5.
        for (int i = 0; i < count; ++i) in.touches.push_back({{600.0f + 100 * i, 400}, {-50.0f + 50 * i, 0}});
        frame(in);
        EXPECT_FLOAT_EQ(camera.orthographicSize, 5);
        expectAt(position(), {1, 1, -10});
    }
}

TEST_F(ZoomTest, NothingHappensWhileSwitchedOffAndTheLastPressIsKept) {
    const Vec2 first{700, 440};
    frame(press(first));
    const Vec3 remembered = zoom.touchStartPoint();
    expectAt(remembered, camera.ScreenToWorldPoint(first));

    zoom.setEnabled(false);
    // 12 lies beyond the upper bound, so its survival shows that a zoom switched off doesn't even
    // hold the size.
    camera.orthographicSize = 12;
    cameraObject.setPosition({1, 1, -10});
    frame(press({100, 100}));
    frame(wheel(-2));
    frame(pinch({640, 400}, {50, 0}, {640, 400}, {-50, 0}));
    EXPECT_FLOAT_EQ(camera.orthographicSize, 12);
    expectAt(position(), {1, 1, -10});
    expectAt(zoom.touchStartPoint(), remembered);

    // The drag that began while off pans, in its first frame on, as if pressed at the remembered point.
    zoom.setEnabled(true);
    const Vec2 pointer{600, 380};
    const Vec3 before = position();
    // Taken before the frame, while the size is still 12 and a pixel is worth 0.03 units. The
    // match below shows that the pan is worked out at that scale although the same frame ends with
    // the size at 8. At the scale of size 8 the camera would land elsewhere.
    const Vec3 world = camera.ScreenToWorldPoint(pointer);
    frame(hold(pointer));
    expectAt(position(), {before.x + remembered.x - world.x, before.y + remembered.y - world.y, -10});
    EXPECT_FLOAT_EQ(camera.orthographicSize, 8);
}

TEST_F(ZoomTest, AFirstDragWithNoPressWhileOnPansFromTheWorldOrigin) {
    zoom.setEnabled(false);
    // This press goes unseen while the zoom is off, so the stored point keeps its initial zeros.
    frame(press({100, 700}));
    zoom.setEnabled(true);
    cameraObject.setPosition({1, 0.5f, -10});
    // The pointer at the centre shows (1, 0.5): the camera moves by (-1, -0.5) to bring the origin under it.
    frame(hold(middle));
    expectAt(position(), {0, 0, -10});
    expectAt(zoom.touchStartPoint(), {0, 0, 0});
}

TEST_F(ZoomTest, WithoutAMainCameraEveryFrameStopsWithOneLogLine) {
    // Switching off the one camera component leaves the engine without a main camera. Each of the
    // two frames then logs a line and stops before the press is stored or the wheel is applied.
    camera.setEnabled(false);
    frame(press({100, 100}));
    frame(wheel(1));
    expectAt(zoom.touchStartPoint(), {0, 0, 0});
    EXPECT_FLOAT_EQ(camera.orthographicSize, 5);
    ASSERT_EQ(world.log.lines().size(), 2u);
    EXPECT_NE(world.log.lines()[0].find("no main camera"), std::string::npos) << world.log.lines()[0];
}

} // namespace
} // namespace pap
