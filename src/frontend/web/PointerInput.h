#pragma once

#include "platform/Input.h"

#include <deque>
#include <vector>

namespace pap {

// Turns the page's pointer events into the game's input, one FrameInput per
// logic frame, as the window does with SDL's: the mouse's main button as mouse
// button 0, the wheel as the wheel axis, a single finger as mouse button 0 (tap
// and drag), two or more fingers as touches with their movement since the
// previous frame, the page's arrows, Enter, Space, Tab and Escape as the game's
// keys. Positions come already in canvas pixels.
//
// A press that comes after a release in the same frame waits for the next
// frame, so that quick taps are neither lost nor merged.
class PointerInput {
public:
    enum class Device { Mouse, Finger };
    // Wheel axis per notch of the wheel, as in the window: a notch zooms by a tenth of the usual view.
    static constexpr float wheelPerNotch = 0.5f;

    void down(Device device, int id, Vec2 at);
    void move(Device device, int id, Vec2 at);
    void up(Device device, int id, Vec2 at);
    // A finger the browser took away (a system gesture): lifted without a tap.
    void cancel(int id);
    void wheel(float notches) { building_.wheel += notches * wheelPerNotch; }
    void back(bool held) { key(Key::Back, held); }
    // One of the game's keys went down or up. A press is the frame's even if the
    // key is let go before the frame is taken; a second press waits for the next.
    void key(Key key, bool down);

    // The input of the next logic frame.
    FrameInput takeFrame();

private:
    struct Finger {
        int id;
        Vec2 position;
        Vec2 reported; // where the previous frame saw it
    };
    enum class FingerMode { None, Mouse, Gesture };

    void press(Vec2 at);
    void release(Vec2 at);
    void seal();
    void lift(int id);
    Finger* finger(int id);

    std::deque<FrameInput> sealed_;
    FrameInput building_;
    bool mouseHeld_ = false;
    Vec2 pointer_;
    std::vector<Finger> fingers_;
    FingerMode fingerMode_ = FingerMode::None;
    int mouseFinger_ = -1;
    bool backHeld_ = false;
    Keys keysHeld_;
};

} // namespace pap
