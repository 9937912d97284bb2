#include "platform/PointerPress.h"

#include <algorithm>

namespace pap {

float PointerPress::distanceFor(float dotsPerInch, float screenPixelsPerCanvasPixel) {
    constexpr float usualDotsPerInch = 96, screenPixels = 8;
    // A screen that says nothing sensible of itself gets the usual distance.
    if (!(dotsPerInch > 0) || !(screenPixelsPerCanvasPixel > 0)) return dragDistance;
    const float canvasPixels = screenPixels * (dotsPerInch / usualDotsPerInch) / screenPixelsPerCanvasPixel;
    return std::clamp(canvasPixels, 4.f, 80.f);
}

void PointerPress::update(const FrameInput& input) {
    if (released_) reset();
    if (input.mouseDown) {
        active_ = true;
        dragged_ = false;
        origin_ = input.pressedAt.value_or(input.pointer);
    } else if (input.mouseHeld && !active_) {
        // A press whose beginning was not seen can be no tap (nothing was
        // pressed on to click); it drags from where it is first seen.
        active_ = true;
        dragged_ = true;
        origin_ = input.pointer;
    }
    if (!active_) return;
    if (!input.mouseHeld && !input.mouseUp) {
        reset(); // withdrawn without a release (a second finger made it a pinch)
        return;
    }
    if ((input.pointer - origin_).length() > distance_) dragged_ = true;
    released_ = input.mouseUp;
}

} // namespace pap
