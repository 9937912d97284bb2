/*
 * Converts between canvas pixels and world units from the camera's position, its size and the
 * engine's current canvas, and takes over the starting view when the canvas changes shape.
 */
#include "platform/Camera.h"

#include "platform/Engine.h"

namespace pap {

float Camera::unitsPerPixel() const {
    // Size 5 on a canvas 800 high gives 10 / 800 = 0.0125 units per pixel.
    return 2 * orthographicSize / engine().canvasSize().y;
}

Vec3 Camera::ScreenToWorldPoint(Vec2 screen) const {
    const Vec3 cam = object().position();
    const Vec2 canvas = engine().canvasSize();
    const float upp = unitsPerPixel();
    // Canvas y grows downwards and world y upwards, hence the minus.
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

// Overwrites the current size, so any zoom is lost.
void Camera::CanvasShapeChanged() {
    const View& view = viewIn(engine().canvasShape());
    orthographicSize = view.orthographicSize;
    clip = view.clip;
}

} // namespace pap
