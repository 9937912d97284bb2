#pragma once

#include "engine/CanvasShape.h"
#include "engine/Component.h"

#include <optional>

namespace pap {

// Orthographic camera: its object's position is the camera's position, the size
// is half the visible height in world units.
class Camera : public Component {
public:
    float orthographicSize = 5;
    bool isMain = true;
    // The part of the canvas the world is seen in; none: all of it. World
    // objects are cut off at its edges and are hit only inside it, so the bar of
    // controls above a board keeps its strip however the camera zooms and pans.
    std::optional<ScreenRect> clip;

    // How the camera starts in each shape of the canvas: its size and clip. The
    // scene's "orthographicSize" and "clip" are the landscape ones, and a portrait
    // canvas takes the portrait ones; a turn of the device starts the camera
    // afresh, at home with the whole first view.
    struct View {
        float orthographicSize = 5;
        std::optional<ScreenRect> clip;
    };
    View landscapeView;
    std::optional<View> portraitView;
    // The view of a shape: the portrait one where the scene gives it, else the landscape one.
    const View& viewIn(CanvasShape shape) const;
    void CanvasShapeChanged() override;

    // A canvas point (pixels, origin top left, y down) as a world point at z = 0.
    Vec3 ScreenToWorldPoint(Vec2 screen) const;
    // A world point as a canvas point.
    Vec2 WorldToScreenPoint(Vec3 world) const;
    // World units per canvas pixel at the current size.
    float unitsPerPixel() const;
};

} // namespace pap
