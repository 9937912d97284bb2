#include "camera/CameraComponents.h"

#include "camera/ZoomInZoomOut.h"

namespace pap {

void registerCameraComponents(ComponentRegistry& registry) {
    registry.add<ZoomInZoomOut>("ZoomInZoomOut")
        .field("zoomOutMin", &ZoomInZoomOut::zoomOutMin)
        .field("zoomOutMax", &ZoomInZoomOut::zoomOutMax);
}

} // namespace pap
