#pragma once

#include "frontend/sdl/Viewport.h"
#include "platform/Input.h"

#include <SDL.h>

#include <deque>
#include <vector>

namespace pap {

// Turns SDL's events into the game's input, one FrameInput per logic frame:
// the left mouse button as mouse button 0, the wheel as the wheel axis, a
// single finger as mouse button 0 (tap and drag), two or more fingers as
// touches with their movement since the previous frame, Escape and the system
// back key as the back key. The arrow keys, Enter, Space and Tab, and a game
// controller's pad, left stick, A (Enter) and B (back) as the game's keys.
// Positions become canvas pixels.
//
// A press that comes after a release in the same frame waits for the next
// frame, so that quick clicks are neither lost nor merged.
class InputTranslator {
public:
    // Wheel axis per notch of the wheel: a notch zooms by a tenth of the usual view.
    static constexpr float wheelPerNotch = 0.5f;

    void setViewport(const Viewport& viewport) { viewport_ = viewport; }

    // Returns whether the event was the player's input.
    bool handle(const SDL_Event& event);

    // The input of the next logic frame.
    FrameInput takeFrame();

    // Whether input is held or waiting (a button, finger or key down, a frame queued).
    bool busy() const;

private:
    // How far the stick must lean to count as an arrow, and how far back it must
    // come before it counts again, in parts of its whole travel.
    static constexpr float stickPressed = 0.5f;
    static constexpr float stickReleased = 0.3f;

    struct Finger {
        SDL_FingerID id;
        Vec2 position;
        Vec2 reported; // where the previous frame saw it
    };
    enum class FingerMode { None, Mouse, Gesture };

    void press(Vec2 at);
    void release(Vec2 at);
    void seal();
    void keyDown(Key key, bool repeat, Keys& held);
    void keyUp(Key key, Keys& held);
    bool handleKey(const SDL_KeyboardEvent& e);
    bool handleController(const SDL_Event& e);
    void stick(SDL_GameControllerAxis axis, float lean);
    Keys keysHeld() const;
    Vec2 fingerPoint(float x, float y) const;
    Finger* finger(SDL_FingerID id);

    Viewport viewport_;
    std::deque<FrameInput> sealed_;
    FrameInput building_;
    bool mouseHeld_ = false;
    Vec2 pointer_;
    std::vector<Finger> fingers_;
    FingerMode fingerMode_ = FingerMode::None;
    SDL_FingerID mouseFinger_ = 0;
    bool escapeHeld_ = false;
    bool systemBackHeld_ = false;
    Keys keyboardHeld_;   // the game's keys held on the keyboard
    Keys controllerHeld_; // ... on game controllers, their sticks too
};

} // namespace pap
