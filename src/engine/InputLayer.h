#pragma once

#include "engine/Input.h"
#include "platform/Math.h"

namespace pap {

// A layer in front of the game for input (the advertising network's, over the
// board). Each frame the engine hands the frame's input to its input layers
// before anything of the game sees it, the top-most first (the one added last);
// each gives back what it leaves for those below it, and what it takes reaches
// neither the layers below nor the game. Input is in pixels of the engine's
// canvas of that frame, whose size comes with it.
class InputLayer {
public:
    virtual ~InputLayer() = default;
    // What of this frame's input goes on below this layer.
    virtual FrameInput filter(const FrameInput& input, Vec2 canvas) = 0;
};

} // namespace pap
