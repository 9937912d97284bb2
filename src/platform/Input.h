#pragma once

#include "platform/Math.h"

#include <vector>

namespace pap {

struct Touch {
    Vec2 position;      // canvas pixels
    Vec2 deltaPosition; // movement since the previous frame
};

// Everything the player did for one frame, as the frontend reports it. Positions
// are canvas pixels (origin top left, y down).
struct FrameInput {
    std::vector<Touch> touches;
    bool mouseDown = false; // mouse button 0 went down in this frame
    bool mouseHeld = false; // mouse button 0 is held
    bool mouseUp = false;   // mouse button 0 went up in this frame
    Vec2 pointer;
    float wheel = 0;       // mouse wheel axis, 0 while still
    bool backHeld = false; // the back key (Escape)
};

} // namespace pap
