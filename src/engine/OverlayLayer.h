#pragma once

#include "engine/DrawList.h"
#include "platform/Math.h"

#include <algorithm>
#include <vector>

namespace pap {

// What an overlay covers of the canvas now: all of it, some parts of it, or nothing.
struct OverlayCover {
    bool whole = false;            // the whole canvas, and the window's bars beside it
    std::vector<ScreenRect> parts; // else these rectangles of it

    bool covers(Vec2 canvasPoint) const {
        return whole || std::any_of(parts.begin(), parts.end(),
                                    [&](const ScreenRect& r) { return r.contains(canvasPoint); });
    }
    bool empty() const { return !whole && parts.empty(); }
};

// Something drawn above the scene that no object of the scene is (the
// advertising network's banner and interstitial). After the scene's items and
// the keys' focus ring the draw list takes each overlay layer's items, the one
// added first lowest, each in pixels of the engine's canvas of that frame. A
// layer says what it covers, so that what keeps input off it (an input layer
// in front of the game) and what it hides can tell.
class OverlayLayer {
public:
    virtual ~OverlayLayer() = default;
    virtual OverlayCover covers(Vec2 canvas) const = 0;
    // Appends what the layer shows now, above everything already in the list.
    virtual void draw(DrawList& list, Vec2 canvas) const = 0;
};

} // namespace pap
