#include "script/ConsoleHost.h"

#include "session/GameSession.h"

namespace pap {

namespace {

// Presses, releases, touches, the wheel and key presses last one frame; the
// button held, the pointer and the keys held stay as they are.
void endFrame(FrameInput& input) {
    input.mouseDown = false;
    input.mouseUp = false;
    input.touches.clear();
    input.wheel = 0;
    input.keysPressed = {};
}

} // namespace

void ConsoleHost::advanceFrames(long long n) {
    for (long long i = 0; i < n; ++i) {
        if (waiting_.empty()) {
            session_.engine().step(next_);
            endFrame(next_);
            continue;
        }
        const FrameInput due = std::move(waiting_.front());
        waiting_.pop_front();
        session_.engine().step(due);
    }
}

// The frame being built is complete: what comes next goes into the frame after it.
void ConsoleHost::sealFrame() {
    waiting_.push_back(next_);
    endFrame(next_);
}

void ConsoleHost::queueInput(const InputCommand& input) {
    using Kind = InputCommand::Kind;
    const bool press = input.kind == Kind::MouseDown || input.kind == Kind::Tap;
    const bool keyPress = input.kind == Kind::KeyDown || input.kind == Kind::KeyPress;
    // One frame holds one click and one press of each key; another waits its turn.
    if ((press && next_.mouseUp) || (keyPress && next_.keysPressed.has(input.key))) sealFrame();
    switch (input.kind) {
    case Kind::MouseDown:
        next_.pointer = input.position;
        next_.mouseDown = true;
        next_.mouseHeld = true;
        break;
    case Kind::MouseMove:
        next_.pointer = input.position;
        break;
    case Kind::MouseUp:
        if (next_.mouseHeld || next_.mouseDown) next_.mouseUp = true;
        next_.mouseHeld = false;
        break;
    case Kind::Tap:
        // Down and up within one frame: the engine presses and releases on the same
        // object, which makes a click there.
        next_.pointer = input.position;
        next_.mouseDown = true;
        next_.mouseUp = true;
        next_.mouseHeld = false;
        break;
    case Kind::Touches:
        next_.touches = input.touches;
        break;
    case Kind::Wheel:
        next_.wheel = input.wheel;
        break;
    case Kind::KeyDown:
        next_.keysPressed.add(input.key);
        next_.keysHeld.add(input.key);
        if (input.key == Key::Back) next_.backHeld = true;
        break;
    case Kind::KeyUp:
        next_.keysHeld.remove(input.key);
        if (input.key == Key::Back) next_.backHeld = false;
        break;
    case Kind::KeyPress:
        // Down and up within one frame: the engine sees the press, and the back
        // key so pressed as held for that frame.
        next_.keysPressed.add(input.key);
        break;
    }
}

std::optional<std::string> ConsoleHost::screenshot(const std::filesystem::path&) {
    return "screenshot: there is no picture to take without a window (run without --headless)";
}

} // namespace pap
