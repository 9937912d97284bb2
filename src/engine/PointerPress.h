#pragma once

#include "engine/Input.h"

#include <functional>

namespace pap {

// Tells a tap from a drag. A press that travels farther than the drag distance
// from where it went down, at any time before its release, is a drag from then
// on, but only where a drag does something (over the board of a camera that
// pans): it pans and clicks nothing. Anywhere else a moving press stays a tap,
// so a child's tap that slides still turns its card or presses its button.
// Mouse and a single finger alike, as both come as mouse button 0.
class PointerPress {
public:
    // Canvas pixels, where no frontend says better: 8 pixels of an 800 x 600
    // screen of the usual density that shows the canvas (0.625 screen pixels a
    // canvas pixel). A frontend that knows its screen's density sets its own
    // (see distanceFor).
    static constexpr float dragDistance = 12.8f;
    // How far a finger may slide and still tap, on the glass: about 3 mm.
    static constexpr float dragMillimetres = 3;
    // The drag distance in canvas pixels on a screen of dotsPerInch that shows
    // screenPixelsPerCanvasPixel: 3 mm of that screen, and never less than the
    // platform's usual touch slop of slopPixels screen pixels.
    static float distanceFor(float dotsPerInch, float screenPixelsPerCanvasPixel, float slopPixels);

    void setDistance(float canvasPixels) { distance_ = canvasPixels; }
    float distance() const { return distance_; }

    // Whether a drag from a canvas point pans something now; asked every frame
    // of a press with the point where it went down.
    using PansAt = std::function<bool(Vec2 origin)>;
    // Follows the press through one frame's input, before anything acts on it.
    void update(const FrameInput& input, const PansAt& pansAt);
    // A press is held or was released in this frame.
    bool active() const { return active_; }
    // The press of this frame has become a drag (also in the frame of its release).
    bool dragging() const { return active_ && moved_ && pans_; }
    // Where the press went down, in canvas pixels.
    Vec2 origin() const { return origin_; }
    // Forgets the press (the scene was loaded again).
    void reset() {
        active_ = released_ = moved_ = pans_ = false;
        origin_ = {};
    }

private:
    float distance_ = dragDistance;
    bool active_ = false;
    bool released_ = false;
    bool moved_ = false; // farther than the distance, at some time
    bool pans_ = false;  // a drag from its origin pans something
    Vec2 origin_;
};

} // namespace pap
