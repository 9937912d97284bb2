#pragma once

#include "platform/Math.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace pap {

struct Touch {
    Vec2 position;      // canvas pixels
    Vec2 deltaPosition; // movement since the previous frame
};

// The keys the game listens to, whatever sends them: the keyboard's arrows,
// Enter, Space, Tab and Escape, a game controller's pad, stick and A and B
// buttons, the system back key of phones.
enum class Key : std::uint8_t { Up, Down, Left, Right, Enter, Space, Tab, Back };

// A set of keys.
struct Keys {
    std::uint16_t bits = 0;

    bool has(Key key) const { return (bits & bit(key)) != 0; }
    void add(Key key) { bits = static_cast<std::uint16_t>(bits | bit(key)); }
    void remove(Key key) { bits = static_cast<std::uint16_t>(bits & ~bit(key)); }
    bool empty() const { return bits == 0; }
    friend bool operator==(Keys, Keys) = default;

private:
    static std::uint16_t bit(Key key) { return static_cast<std::uint16_t>(1u << static_cast<unsigned>(key)); }
};

// Everything the player did for one frame, as the frontend reports it. Positions
// are canvas pixels (origin top left, y down).
struct FrameInput {
    std::vector<Touch> touches;
    bool mouseDown = false; // mouse button 0 went down in this frame
    bool mouseHeld = false; // mouse button 0 is held
    bool mouseUp = false;   // mouse button 0 went up in this frame
    Vec2 pointer;
    // Where mouse button 0 went down in this frame, when the pointer moved on
    // within the frame; the pointer otherwise.
    std::optional<Vec2> pressedAt;
    float wheel = 0;       // mouse wheel axis, 0 while still
    bool backHeld = false; // the back key (Escape)
    // Keys that went down in this frame (a held key that repeats goes down
    // again), and those held at its end. A key pressed and let go within one
    // frame is in keysPressed only; the back key so pressed counts as held for
    // that frame, so that no quick press is lost.
    Keys keysPressed;
    Keys keysHeld;
};

} // namespace pap
