/*
 * Makes the zoom limits and the portrait pan bounds of ZoomInZoomOut settable by field name. The
 * limits bind straight to members, while the bounds arrive as one text that parseBounds turns into
 * four floats or refuses with an exception.
 */
#include "camera/CameraComponents.h"

#include "camera/ZoomInZoomOut.h"

#include <cstdio>
#include <stdexcept>
#include <string>

namespace pap {

namespace {

// Pan bounds are written "MINX MAXX MINY MAXY" in world units.
ZoomInZoomOut::PanBounds parseBounds(const std::string& text) {
    ZoomInZoomOut::PanBounds b;
    char rest = 0;
    // The trailing %c catches text after the fourth number: "-2 2 -3 3 x" gives 5 conversions, not
    // 4, and is refused. The negated comparisons also refuse NaN, which minX > maxX would let
    // through.
    if (std::sscanf(text.c_str(), "%f %f %f %f %c", &b.minX, &b.maxX, &b.minY, &b.maxY, &rest) != 4 ||
        !(b.minX <= b.maxX) || !(b.minY <= b.maxY))
        throw std::invalid_argument("pan bounds are written \"MINX MAXX MINY MAXY\" in world units, each "
                                    "least no more than its most, not \"" +
                                    text + "\"");
    return b;
}

} // namespace

void registerCameraComponents(ComponentRegistry& registry) {
    registry.add<ZoomInZoomOut>("ZoomInZoomOut")
        .field("zoomOutMin", &ZoomInZoomOut::zoomOutMin)
        .field("zoomOutMax", &ZoomInZoomOut::zoomOutMax)
        .field("portraitZoomOutMin", &ZoomInZoomOut::portraitZoomOutMin)
        .field("portraitZoomOutMax", &ZoomInZoomOut::portraitZoomOutMax)
        .field("portraitPan", FieldKind::Text, [](ZoomInZoomOut& z, const FieldValue& v) {
            z.portraitPan = parseBounds(std::get<std::string>(v));
        });
}

} // namespace pap
