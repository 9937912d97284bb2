#pragma once

#include "platform/Math.h"

#include <optional>

namespace pap {

class Camera;
class SceneObject;

// Where the scene lies on the canvas in this frame: screen objects as they are,
// world objects through the main camera. Hit testing and the draw list both go
// through it, so what is drawn and what is clicked cannot disagree.
struct Projection {
    bool hasCamera = false;
    Vec3 cameraPosition;
    float unitsPerPixel = 1;
    float orthographicSize = 5;

    static Projection through(const Camera* camera);
    // The object's rectangle on the canvas; none for a world object without a camera.
    std::optional<ScreenRect> rectOf(const SceneObject& object) const;
};

} // namespace pap
