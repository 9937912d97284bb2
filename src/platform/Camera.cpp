#include "platform/Camera.h"

#include "platform/Engine.h"

namespace pap {

float Camera::unitsPerPixel() const {
    return 2 * orthographicSize / Engine::canvasSize.y;
}

Vec3 Camera::ScreenToWorldPoint(Vec2 screen) const {
    const Vec3 cam = object().position();
    const float upp = unitsPerPixel();
    return {cam.x + (screen.x - Engine::canvasSize.x / 2) * upp,
            cam.y - (screen.y - Engine::canvasSize.y / 2) * upp, cam.z};
}

Vec2 Camera::WorldToScreenPoint(Vec3 world) const {
    const Vec3 cam = object().position();
    const float upp = unitsPerPixel();
    return {Engine::canvasSize.x / 2 + (world.x - cam.x) / upp,
            Engine::canvasSize.y / 2 - (world.y - cam.y) / upp};
}

} // namespace pap
