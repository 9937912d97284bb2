/*
 * Maps scene positions to canvas pixels using camera values copied once in through, so rectOf and
 * reaches answer from that snapshot, not from the live camera.
 */
#include "engine/Projection.h"

#include "engine/Camera.h"

namespace pap {

Projection Projection::through(Vec2 canvas, const Camera* camera) {
    Projection p;
    p.canvas = canvas;
    if (!camera) return p;
    p.hasCamera = true;
    p.cameraPosition = camera->object().position();
    p.unitsPerPixel = camera->unitsPerPixel();
    p.orthographicSize = camera->orthographicSize;
    p.worldClip = camera->clip;
    return p;
}

std::optional<ScreenRect> Projection::rectOf(const SceneObject& object) const {
    const Vec3 p = object.position();
    if (object.space() == Space::Screen) return ScreenRect{{p.x, p.y}, object.size};
    if (!hasCamera) return std::nullopt;
    const float upp = unitsPerPixel;
    // World y grows upward and canvas y downward, hence the minus: at 0.0125 units a pixel on a
    // canvas 800 high, an object 1 unit above the camera gets y 400 - 80 = 320.
    return ScreenRect{
        {canvas.x / 2 + (p.x - cameraPosition.x) / upp, canvas.y / 2 - (p.y - cameraPosition.y) / upp},
        {object.size.x / upp, object.size.y / upp}};
}

bool Projection::reaches(Space space, Vec2 canvasPoint) const {
    return space == Space::Screen || !worldClip || worldClip->contains(canvasPoint);
}

} // namespace pap
