#include "frontend/sdl/Viewport.h"

#include <gtest/gtest.h>

namespace pap {
namespace {

TEST(Viewport, FitsTheCanvasIntoAnyWindowTakingItsProportionsFrom4To3To21To9) {
    struct Case {
        int ww, wh, dw, dh;
        Vec2 canvas;
        float scale;
        Vec2 origin;
        CanvasShape shape = CanvasShape::Landscape;
    };
    const Case cases[] = {
        {1280, 800, 1280, 800, {1280, 800}, 1, {0, 0}}, // the canvas's own size
        // A squarer window grows the canvas's short side, a longer one its long side: no bars.
        {800, 600, 800, 600, {1280, 960}, 0.625f, {0, 0}},
        {1600, 800, 1600, 800, {1600, 800}, 1, {0, 0}},
        // Longer than 21:9: the canvas stops there, with bars at the sides.
        {2000, 800, 2000, 800, {800 * 21 / 9.f, 800}, 1, {(2000 - 800 * 21 / 9.f) / 2, 0}},
        {1280, 800, 2560, 1600, {1280, 800}, 2, {0, 0}}, // a high-density screen: twice the pixels
        // A window taller than wide (a phone held upright) gets the portrait canvas.
        {640, 1000, 640, 1000, {819.2f, 1280}, 0.78125f, {0, 0}, CanvasShape::Portrait},
        {720, 1280, 1440, 2560, {720, 1280}, 2, {0, 0}, CanvasShape::Portrait},
        {300, 800, 300, 800, {720, 1680}, 300 / 720.f, {0, 50}, CanvasShape::Portrait}, // past 21:9
        // Square, past 4:3: landscape, with bars above and below.
        {800, 800, 800, 800, {1280, 960}, 0.625f, {0, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.ww) + "x" + std::to_string(c.wh));
        const Viewport v(c.ww, c.wh, c.dw, c.dh);
        EXPECT_NEAR(v.canvasSize().x, c.canvas.x, 1e-3);
        EXPECT_NEAR(v.canvasSize().y, c.canvas.y, 1e-3);
        EXPECT_FLOAT_EQ(v.scale(), c.scale);
        EXPECT_NEAR(v.origin().x, c.origin.x, 1e-3);
        EXPECT_NEAR(v.origin().y, c.origin.y, 1e-3);
        EXPECT_EQ(v.shape(), c.shape);
        // The canvas's far corner lands inside the drawable area.
        const Vec2 corner = v.canvasToDrawable(v.canvasSize());
        EXPECT_LE(corner.x, c.dw + 0.01f);
        EXPECT_LE(corner.y, c.dh + 0.01f);
    }
}

TEST(Viewport, WindowPointsMapToCanvasPixelsAndBack) {
    // High density: the window has 1280 x 800 points, drawn in twice the pixels,
    // and a mouse at a point means the same canvas pixel.
    const Viewport dense(1280, 800, 2560, 1600);
    EXPECT_EQ(dense.windowToCanvas({640, 400}), (Vec2{640, 400}));
    const Viewport letterbox(800, 800, 800, 800); // squarer than 4:3: bars above and below
    EXPECT_EQ(letterbox.windowToCanvas({400, 100}), (Vec2{640, 0}));
    EXPECT_EQ(letterbox.windowToCanvas({0, 700}), (Vec2{0, 960}));
    // Points in the bars lie outside the canvas, where nothing can be hit.
    EXPECT_LT(letterbox.windowToCanvas({400, 10}).y, 0);
    for (Vec2 p : {Vec2{0, 0}, Vec2{123.5f, 456.25f}, Vec2{1280, 800}}) {
        const Vec2 back = letterbox.windowToCanvas(letterbox.canvasToWindow(p));
        EXPECT_NEAR(back.x, p.x, 1e-3);
        EXPECT_NEAR(back.y, p.y, 1e-3);
    }
}

TEST(Viewport, AnEmptyWindowStillMapsSomewhere) {
    const Viewport minimised(0, 0, 0, 0);
    EXPECT_GT(minimised.scale(), 0);
    const Vec2 p = minimised.windowToCanvas({0, 0});
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

} // namespace
} // namespace pap
