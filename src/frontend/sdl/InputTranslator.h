#pragma once

#include "engine/FrameInputCollector.h"
#include "frontend/sdl/Viewport.h"

#include <SDL.h>

namespace pap {

// Turns SDL's events into the game's input: the left mouse button as the
// mouse, fingers as fingers, the wheel, Escape and the system back key as the
// back key, the arrow keys, Enter, Space and Tab, and a game controller's pad,
// left stick, A (Enter) and B (back) as the game's keys, with positions in
// canvas pixels. The collector makes the frames of them.
class InputTranslator {
public:
    void setViewport(const Viewport& viewport) { viewport_ = viewport; }

    // Returns whether the event was the player's input.
    bool handle(const SDL_Event& event);

    // The input of the next logic frame.
    FrameInput takeFrame() { return collector_.takeFrame(); }

    // Whether input is held or waiting (a button, finger or key down, a frame queued).
    bool busy() const { return collector_.busy(); }

private:
    bool handleMouse(const SDL_Event& e);
    bool handleFinger(const SDL_TouchFingerEvent& e);
    bool handleKey(const SDL_KeyboardEvent& e);
    bool handleController(const SDL_Event& e);
    Vec2 windowPoint(Sint32 x, Sint32 y) const;
    Vec2 fingerPoint(float x, float y) const;

    Viewport viewport_;
    FrameInputCollector collector_;
};

} // namespace pap
