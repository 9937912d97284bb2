#pragma once

#include "platform/Component.h"

namespace pap {

// Pinch, wheel and drag control of the main camera on the large boards.
class ZoomInZoomOut : public Component {
public:
    float zoomOutMin = 1;
    float zoomOutMax = 8;

    void Update() override;

    Vec3 touchStartPoint() const { return touchStart; }

private:
    void zoom(float increment);

    Vec3 touchStart{0, 0, 0};
};

} // namespace pap
