#pragma once

#include "engine/Input.h"
#include "platform/Math.h"

#include <vector>

namespace pap {

// One piece of player input asked for by a script, in canvas pixels. A frontend
// delivers it through its own input path: the console straight into the next
// frame's FrameInput, the window as real events.
struct InputCommand {
    enum class Kind {
        MouseDown, // mouse button 0 goes down at position and stays held
        MouseMove, // the pointer moves to position
        MouseUp,   // mouse button 0 goes up
        Tap,       // press and release at position within the next frame
        Touches,   // these touches for the next frame only (none when empty)
        Wheel,     // the wheel axis for the next frame only
        KeyDown,   // key goes down and stays held
        KeyUp,     // key goes up
        KeyPress,  // key goes down and up within the next frame
    };
    Kind kind;
    Vec2 position{};
    Key key = Key::Back;
    std::vector<Touch> touches{};
    float wheel = 0;
};

} // namespace pap
