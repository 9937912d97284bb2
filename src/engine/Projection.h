#pragma once

#include "engine/CanvasShape.h"
#include "engine/SceneObject.h"
#include "platform/Math.h"

#include <optional>

namespace pap {

class Camera;
class SceneObject;

// Where the scene lies on the canvas in this frame: screen objects as they are,
// world objects through the main camera. Hit testing and the draw list both go
// through it, so what is drawn and what is clicked cannot disagree.
struct Projection {
    Vec2 canvas = landscapeCanvas; // the canvas's size in its pixels
    bool hasCamera = false;
    Vec3 cameraPosition;
    float unitsPerPixel = 1;
    float orthographicSize = 5;
    // Where world objects may show and be hit; none: the whole canvas.
    std::optional<ScreenRect> worldClip;

    static Projection through(Vec2 canvas, const Camera* camera);
    // The object's rectangle on the canvas; none for a world object without a camera.
    std::optional<ScreenRect> rectOf(const SceneObject& object) const;
    // Whether a canvas point can touch an object of this space.
    bool reaches(Space space, Vec2 canvasPoint) const;
};

} // namespace pap
