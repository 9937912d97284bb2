/*
 * Fixes one scale and one offset in the constructor and uses them to convert points both ways.
 * Window points pass through drawable pixels on their way to or from the canvas, so a high-density
 * screen differs only in the window-to-drawable ratio.
 */
#include "frontend/sdl/Viewport.h"

#include <algorithm>

namespace pap {

namespace {

// A window that SDL reports as empty (minimised) keeps a usable mapping.
float atLeastOne(int v) {
    return static_cast<float>(std::max(v, 1));
}

} // namespace

Viewport::Viewport(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight)
    : window_{atLeastOne(windowWidth), atLeastOne(windowHeight)}, drawable_{atLeastOne(drawableWidth),
                                                                            atLeastOne(drawableHeight)} {
    shape_ = shapeOfScreen(window_.x, window_.y);
    canvas_ = canvasForScreen(window_.x, window_.y);
    const Vec2 canvas = canvasSize();
    // The smaller ratio lets the whole canvas fit, and the room left is halved for the bars: a
    // 1280 x 800 canvas in 2560 x 1700 pixels gets scale 2 and origin (0, 50).
    scale_ = std::min(drawable_.x / canvas.x, drawable_.y / canvas.y);
    origin_ = {(drawable_.x - canvas.x * scale_) / 2, (drawable_.y - canvas.y * scale_) / 2};
}

Vec2 Viewport::drawableToCanvas(Vec2 drawable) const {
    return (drawable - origin_) * (1 / scale_);
}

Vec2 Viewport::windowToCanvas(Vec2 window) const {
    const Vec2 drawable{window.x * drawable_.x / window_.x, window.y * drawable_.y / window_.y};
    return drawableToCanvas(drawable);
}

Vec2 Viewport::canvasToWindow(Vec2 canvas) const {
    const Vec2 drawable = canvasToDrawable(canvas);
    return {drawable.x * window_.x / drawable_.x, drawable.y * window_.y / drawable_.y};
}

} // namespace pap
