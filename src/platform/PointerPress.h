#pragma once

#include "platform/Input.h"

namespace pap {

// Tells a tap from a drag. A press that travels farther than dragDistance from
// where it went down, at any time before its release, is a drag from then on:
// it pans whatever follows the pointer and clicks nothing. A press that stays
// put is a tap. Mouse and a single finger alike, as both come as mouse button 0.
class PointerPress {
public:
    // Canvas pixels: 8 pixels of an 800 x 600 screen of the usual density that
    // shows the canvas (0.625 screen pixels a canvas pixel). A frontend that
    // knows its screen's density sets its own (see distanceFor).
    static constexpr float dragDistance = 12.8f;
    // The drag distance on a screen of dotsPerInch that shows screenPixelsPerCanvasPixel:
    // 8 pixels at 96 dots per inch, as many more as the screen is denser.
    static float distanceFor(float dotsPerInch, float screenPixelsPerCanvasPixel);

    void setDistance(float canvasPixels) { distance_ = canvasPixels; }
    float distance() const { return distance_; }

    // Follows the press through one frame's input, before anything acts on it.
    void update(const FrameInput& input);
    // A press is held or was released in this frame.
    bool active() const { return active_; }
    // The press of this frame has become a drag (also in the frame of its release).
    bool dragging() const { return active_ && dragged_; }
    // Where the press went down, in canvas pixels.
    Vec2 origin() const { return origin_; }
    // Forgets the press (the scene was loaded again).
    void reset() {
        active_ = released_ = dragged_ = false;
        origin_ = {};
    }

private:
    float distance_ = dragDistance;
    bool active_ = false;
    bool released_ = false;
    bool dragged_ = false;
    Vec2 origin_;
};

} // namespace pap
