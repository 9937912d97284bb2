#include "engine/Camera.h"

#include "engine/Engine.h"

namespace pap {

// The size is half the height of the shape's own canvas: a canvas grown taller
// shows more of the world at the same scale, so a card looks as large on any screen.
float Camera::unitsPerPixel() const {
    return 2 * orthographicSize / canvasSizeOf(engine().canvasShape()).y;
}

Vec3 Camera::ScreenToWorldPoint(Vec2 screen) const {
    const Vec3 cam = object().position();
    const Vec2 canvas = engine().canvasSize();
    const float upp = unitsPerPixel();
    return {cam.x + (screen.x - canvas.x / 2) * upp, cam.y - (screen.y - canvas.y / 2) * upp, cam.z};
}

Vec2 Camera::WorldToScreenPoint(Vec3 world) const {
    const Vec3 cam = object().position();
    const Vec2 canvas = engine().canvasSize();
    const float upp = unitsPerPixel();
    return {canvas.x / 2 + (world.x - cam.x) / upp, canvas.y / 2 - (world.y - cam.y) / upp};
}

const Camera::View& Camera::viewIn(CanvasShape shape) const {
    return shape == CanvasShape::Portrait && portraitView ? *portraitView : landscapeView;
}

void Camera::CanvasShapeChanged() {
    const View& view = viewIn(engine().canvasShape());
    orthographicSize = view.orthographicSize;
    clip = view.clip;
    // A grown canvas grows the board's part of it: the clip keeps to the canvas's edges.
    if (!clip) return;
    const Vec2 grown = engine().canvasGrowth();
    clip->centre = clip->centre + grown * 0.5f;
    clip->size = clip->size + grown;
}

} // namespace pap
