#pragma once

#include "engine/Component.h"

namespace pap {

// Pinch, wheel and drag control of the main camera on the large boards.
class ZoomInZoomOut : public Component {
public:
    // The camera's size goes from zoomOutMin (close up) to zoomOutMax (the whole
    // board), and its centre pans within the bounds, in world units.
    struct PanBounds {
        float minX = -2, maxX = 2;
        float minY = -3.5f, maxY = 3;
    };
    float zoomOutMin = 1;
    float zoomOutMax = 8;
    PanBounds pan;
    // The same on a portrait canvas, whose view is taller and narrower.
    float portraitZoomOutMin = 1.6f;
    float portraitZoomOutMax = 12.8f;
    PanBounds portraitPan;

    void Update() override;
    bool pansOnDrag() const override { return true; }

    Vec3 touchStartPoint() const { return touchStart; }

private:
    void zoom(float increment);
    bool portraitCanvas() const;

    Vec3 touchStart{0, 0, 0};
};

} // namespace pap
