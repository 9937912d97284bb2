#include "frontend/console/ConsoleHost.h"

#include "session/GameSession.h"

namespace pap {

void ConsoleHost::advanceFrames(long long n) {
    for (long long i = 0; i < n; ++i) {
        session_.engine().step(next_);
        // Presses, releases, touches and the wheel last one frame; the button held,
        // the pointer and the back key stay as they are.
        next_.mouseDown = false;
        next_.mouseUp = false;
        next_.touches.clear();
        next_.wheel = 0;
    }
}

void ConsoleHost::queueInput(const InputCommand& input) {
    using Kind = InputCommand::Kind;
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
    case Kind::BackDown:
        next_.backHeld = true;
        break;
    case Kind::BackUp:
        next_.backHeld = false;
        break;
    }
}

std::optional<std::string> ConsoleHost::screenshot(const std::filesystem::path&) {
    return "screenshot: there is no picture to take without a window (run without --headless)";
}

} // namespace pap
