#include "engine/PointerPress.h"

#include <algorithm>

namespace pap {

float PointerPress::distanceFor(float dotsPerInch, float screenPixelsPerCanvasPixel, float slopPixels) {
    constexpr float millimetresPerInch = 25.4f;
    if (!(screenPixelsPerCanvasPixel > 0)) return dragDistance; // a window drawn at no size
    // A screen that says nothing sensible of its density gets the usual slop.
    const float physical = dotsPerInch > 0 ? dotsPerInch * dragMillimetres / millimetresPerInch : 0;
    const float screenPixels = std::max(physical, slopPixels);
    if (!(screenPixels > 0)) return dragDistance;
    return std::clamp(screenPixels / screenPixelsPerCanvasPixel, 4.f, 80.f);
}

void PointerPress::update(const FrameInput& input, const PansAt& pansAt) {
    if (released_) reset();
    if (input.mouseDown) {
        active_ = true;
        moved_ = false;
        origin_ = input.pressedAt.value_or(input.pointer);
    } else if (input.mouseHeld && !active_) {
        // A press whose beginning was not seen can be no tap (nothing was
        // pressed on to click); it drags from where it is first seen.
        active_ = true;
        moved_ = true;
        origin_ = input.pointer;
    }
    if (!active_) return;
    if (!input.mouseHeld && !input.mouseUp) {
        reset(); // withdrawn without a release (a second finger made it a pinch)
        return;
    }
    if ((input.pointer - origin_).length() > distance_) moved_ = true;
    // Asked anew each frame: the camera's zoom may be switched on under a held press.
    pans_ = pansAt && pansAt(origin_);
    released_ = input.mouseUp;
}

} // namespace pap
