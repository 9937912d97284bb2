#pragma once

#include "engine/Input.h"

#include <array>
#include <cstdint>
#include <deque>
#include <vector>

namespace pap {

// What sent a pointer event: a mouse (its main button) or a finger (or pen).
enum class PointerKind { Mouse, Finger };

// What holds a key. A key held on two of them at once is let go when both let go.
enum class KeySource : std::uint8_t { Keyboard, System, Controller };

// A controller's stick: across (left and right) or along (up and down).
enum class StickAxis { Across, Along };

// Gathers a frontend's device-neutral events into the game's input, one
// FrameInput per logic frame: the mouse's main button as mouse button 0, a
// single finger as mouse button 0 (tap and drag), two or more fingers as
// touches with their movement since the previous frame, the wheel in notches,
// the game's keys. Positions come in canvas pixels; each frontend translates
// its own events into these calls and nothing more.
//
// A press that comes after a release in the same frame waits for the next
// frame, so that quick taps and key presses are neither lost nor merged.
class FrameInputCollector {
public:
    // Wheel axis per notch of the wheel: a notch zooms by a tenth of the usual view.
    static constexpr float wheelPerNotch = 0.5f;

    // A mouse has one pointer: its id is not looked at.
    void pointerDown(PointerKind kind, std::int64_t id, Vec2 at);
    void pointerMove(PointerKind kind, std::int64_t id, Vec2 at);
    void pointerUp(PointerKind kind, std::int64_t id, Vec2 at);
    // A finger the system took away (a system gesture): lifted without a tap.
    void pointerCancel(std::int64_t id);
    // Notches of the wheel, up (away from the player) positive; parts of a notch too.
    void wheel(float notches) { building_.wheel += notches * wheelPerNotch; }
    // A repeat is a held key's automatic repeat: moving about repeats, pressing does not.
    void keyDown(Key key, KeySource source, bool repeat = false);
    void keyUp(Key key, KeySource source);
    Keys keysHeld(KeySource source) const { return held_[index(source)]; }
    // A controller's stick leaning from -1 to 1 (down positive along): leaning far
    // is a press of the arrow that way; coming back near the middle lets it go.
    void stick(StickAxis axis, float lean);
    // How far the stick must lean to count as an arrow, and how far back it must
    // come before it counts again, in parts of its whole travel.
    static constexpr float stickPressed = 0.5f;
    static constexpr float stickReleased = 0.3f;

    // The input of the next logic frame.
    FrameInput takeFrame();

    // Whether input is held or waiting (a button, finger or key down, a frame queued).
    bool busy() const;

private:
    struct Finger {
        std::int64_t id;
        Vec2 position;
        Vec2 reported; // where the previous frame saw it
    };
    enum class FingerMode { None, Mouse, Gesture };

    static std::size_t index(KeySource source) { return static_cast<std::size_t>(source); }
    void press(Vec2 at);
    void release(Vec2 at);
    void withdrawPress();
    void fingerDown(std::int64_t id, Vec2 at);
    void lift(std::int64_t id);
    Finger* finger(std::int64_t id);
    Keys keysHeld() const;
    void finish(FrameInput& frame) const;
    void seal();

    std::deque<FrameInput> sealed_;
    FrameInput building_;
    bool mouseHeld_ = false;
    Vec2 pointer_;
    std::vector<Finger> fingers_;
    FingerMode fingerMode_ = FingerMode::None;
    std::int64_t mouseFinger_ = 0;
    std::array<Keys, 3> held_{};
};

} // namespace pap
