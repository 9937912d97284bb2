/*
 * Turns each command into SDL events placed in window coordinates and leaves them in SDL's queue,
 * while advanceFrames runs the window's frames one by one. Between commands it remembers whether
 * the mouse button is held, where the pointer last went and which fingers are down, since later
 * events depend on these. That state follows what was queued, not what the window has already
 * handled.
 */
#include "frontend/sdl/WindowHost.h"

#include "engine/FrameInputCollector.h"
#include "frontend/sdl/GameWindow.h"

#include <cmath>

namespace pap {

GameSession& WindowHost::session() {
    return window_.session();
}

void WindowHost::push(SDL_Event event) {
    event.common.timestamp = SDL_GetTicks();
    SDL_PushEvent(&event);
}

// SDL's mouse positions are whole window points, so the converted position is rounded. The
// unrounded canvas position is kept in pointer_ for a later release.
void WindowHost::mouseMotion(Vec2 canvas) {
    const Vec2 w = window_.viewport().canvasToWindow(canvas);
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = window_.windowId();
    e.motion.x = static_cast<Sint32>(std::lround(w.x));
    e.motion.y = static_cast<Sint32>(std::lround(w.y));
    // A move between a press and a release has to carry the held button to look like a drag.
    e.motion.state = mouseHeld_ ? SDL_BUTTON_LMASK : 0;
    push(e);
    pointer_ = canvas;
}

void WindowHost::mouseButton(Uint32 type, Vec2 canvas) {
    const Vec2 w = window_.viewport().canvasToWindow(canvas);
    SDL_Event e{};
    e.type = type;
    e.button.windowID = window_.windowId();
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = static_cast<Sint32>(std::lround(w.x));
    e.button.y = static_cast<Sint32>(std::lround(w.y));
    push(e);
    mouseHeld_ = type == SDL_MOUSEBUTTONDOWN;
}

void WindowHost::finger(Uint32 type, SDL_FingerID id, Vec2 canvas, Vec2 delta) {
    // Fingers are reported in parts of the window's size.
    const Vec2 window = window_.viewport().windowSize();
    const Vec2 at = window_.viewport().canvasToWindow(canvas);
    // The difference of two converted points, because converting the delta alone would add the
    // canvas's offset. With scale 1 and a bar of 50 above, a move of 10 down to y 200 gives 250 -
    // 240 = 10, not 60.
    const Vec2 moved =
        window_.viewport().canvasToWindow(canvas) - window_.viewport().canvasToWindow(canvas - delta);
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touchDevice;
    e.tfinger.fingerId = id;
    // A finger at 640 in a window 1280 wide is reported as 0.5.
    e.tfinger.x = at.x / window.x;
    e.tfinger.y = at.y / window.y;
    e.tfinger.dx = moved.x / window.x;
    e.tfinger.dy = moved.y / window.y;
    e.tfinger.pressure = type == SDL_FINGERUP ? 0 : 1;
    e.tfinger.windowID = window_.windowId();
    push(e);
}

SDL_Event WindowHost::keyEvent(Uint32 windowId, Uint32 type, SDL_Keycode sym, SDL_Scancode scancode) {
    SDL_Event e{};
    e.type = type;
    e.key.windowID = windowId;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = scancode;
    e.key.keysym.sym = sym;
    return e;
}

void WindowHost::key(Uint32 type, Key key) {
    // The keyboard's key for each of the game's keys.
    static constexpr std::pair<SDL_Scancode, SDL_Keycode> keys[] = {
        {SDL_SCANCODE_UP, SDLK_UP},         {SDL_SCANCODE_DOWN, SDLK_DOWN},
        {SDL_SCANCODE_LEFT, SDLK_LEFT},     {SDL_SCANCODE_RIGHT, SDLK_RIGHT},
        {SDL_SCANCODE_RETURN, SDLK_RETURN}, {SDL_SCANCODE_SPACE, SDLK_SPACE},
        {SDL_SCANCODE_TAB, SDLK_TAB},       {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE}};
    // The key's number picks the row, so the rows must stand in the order of Key, and a new key
    // needs its row here.
    const auto [scancode, sym] = keys[static_cast<std::size_t>(key)];
    push(keyEvent(window_.windowId(), type, sym, scancode));
}

// Each finger is lifted where it last was. With no fingers down this queues nothing, so it may be
// called at any time.
void WindowHost::liftFingers() {
    for (const auto& [id, at] : fingersDown_) finger(SDL_FINGERUP, id, at);
    fingersDown_.clear();
    liftAfterNextFrame_ = false;
}

void WindowHost::queueInput(const InputCommand& input) {
    using Kind = InputCommand::Kind;
    switch (input.kind) {
    case Kind::MouseDown:
        // The motion goes first, so that the pointer is at the place before the button goes down
        // and pointer_ is right for the release.
        mouseMotion(input.position);
        mouseButton(SDL_MOUSEBUTTONDOWN, input.position);
        break;
    case Kind::MouseMove:
        mouseMotion(input.position);
        break;
    case Kind::MouseUp:
        // The release happens where the pointer last moved, whatever position the command carries;
        // without a held button nothing is queued.
        if (mouseHeld_) mouseButton(SDL_MOUSEBUTTONUP, pointer_);
        break;
    case Kind::Tap:
        mouseMotion(input.position);
        mouseButton(SDL_MOUSEBUTTONDOWN, input.position);
        mouseButton(SDL_MOUSEBUTTONUP, input.position);
        break;
    case Kind::Touches: {
        // Each set of touches is a fresh gesture for one frame: the fingers land
        // where they were a frame ago, move by their movement, and are lifted
        // after the frame.
        liftFingers();
        // Ids start again at 1 for each set, which is why fingers left from a set that had no
        // frame yet are lifted first.
        SDL_FingerID id = 1;
        for (const Touch& t : input.touches) {
            // A touch at x 300 that moved by 10 lands at 290 and then moves to 300.
            finger(SDL_FINGERDOWN, id, t.position - t.deltaPosition);
            finger(SDL_FINGERMOTION, id, t.position, t.deltaPosition);
            fingersDown_.emplace_back(id++, t.position);
        }
        // An empty set only lifts the earlier fingers and leaves nothing to do after the frame.
        liftAfterNextFrame_ = !fingersDown_.empty();
        break;
    }
    case Kind::Wheel: {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.windowID = window_.windowId();
        e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        // The command gives the wheel axis, SDL wants notches. The exact value keeps parts of a
        // notch that the whole number loses: 0.4 of a notch has a y of 0.
        e.wheel.preciseY = input.wheel / FrameInputCollector::wheelPerNotch;
        e.wheel.y = static_cast<Sint32>(std::lround(e.wheel.preciseY));
        push(e);
        break;
    }
    case Kind::KeyDown:
        key(SDL_KEYDOWN, input.key);
        break;
    case Kind::KeyUp:
        key(SDL_KEYUP, input.key);
        break;
    case Kind::KeyPress:
        // Both events are queued together, with no frame run between them.
        key(SDL_KEYDOWN, input.key);
        key(SDL_KEYUP, input.key);
        break;
    }
}

void WindowHost::advanceFrames(long long n) {
    for (long long i = 0; i < n; ++i) {
        window_.advanceFrame();
        if (window_.closed()) return;
        // Lifting comes after the frame, so that one frame runs with the fingers down; their
        // lifting waits in the queue for the next. A window that closed ends the loop early.
        if (liftAfterNextFrame_) liftFingers();
    }
}

std::optional<std::string> WindowHost::screenshot(const std::filesystem::path& file) {
    // Events still waiting are pumped before the picture is taken, though no frame is advanced
    // here.
    window_.pumpEvents();
    return window_.screenshot(file);
}

} // namespace pap
