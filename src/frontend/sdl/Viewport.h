#pragma once

#include "engine/CanvasShape.h"
#include "platform/Math.h"

namespace pap {

// Where the canvas lies in the window: the portrait canvas in a window taller
// than wide, else the landscape one, grown to the window's proportions (within
// 4:3 to 21:9; see canvasForScreen), scaled to fit and centred, with bars on the
// two sides that are left over only beyond them. Knows the window's
// size in points (what mouse events report) and in drawable pixels (what the
// renderer draws into; larger on high-density screens).
class Viewport {
public:
    Viewport() = default;
    Viewport(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);

    CanvasShape shape() const { return shape_; }
    Vec2 canvasSize() const { return canvas_; }
    // Drawable pixels per canvas pixel.
    float scale() const { return scale_; }
    // The canvas's top left corner, in drawable pixels.
    Vec2 origin() const { return origin_; }
    Vec2 drawableSize() const { return drawable_; }
    Vec2 windowSize() const { return window_; }

    Vec2 canvasToDrawable(Vec2 canvas) const { return origin_ + canvas * scale_; }
    Vec2 drawableToCanvas(Vec2 drawable) const;
    // A point in window points (mouse events) as a canvas point.
    Vec2 windowToCanvas(Vec2 window) const;
    // And back, for input made up by a script.
    Vec2 canvasToWindow(Vec2 canvas) const;

    friend bool operator==(const Viewport&, const Viewport&) = default;

private:
    Vec2 window_{1280, 800};
    Vec2 drawable_{1280, 800};
    CanvasShape shape_ = CanvasShape::Landscape;
    Vec2 canvas_ = landscapeCanvas;
    float scale_ = 1;
    Vec2 origin_{};
};

} // namespace pap
