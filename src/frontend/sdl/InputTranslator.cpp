#include "frontend/sdl/InputTranslator.h"

#include <algorithm>
#include <optional>

namespace pap {

namespace {

std::optional<Key> keyOf(SDL_Keycode sym) {
    switch (sym) {
    case SDLK_UP:
        return Key::Up;
    case SDLK_DOWN:
        return Key::Down;
    case SDLK_LEFT:
        return Key::Left;
    case SDLK_RIGHT:
        return Key::Right;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return Key::Enter;
    case SDLK_SPACE:
        return Key::Space;
    case SDLK_TAB:
        return Key::Tab;
    default:
        return std::nullopt;
    }
}

std::optional<Key> keyOf(SDL_GameControllerButton button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return Key::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return Key::Down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return Key::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return Key::Right;
    case SDL_CONTROLLER_BUTTON_A:
        return Key::Enter;
    case SDL_CONTROLLER_BUTTON_B:
        return Key::Back;
    default:
        return std::nullopt;
    }
}

// Moving about repeats while a key is held; pressing does not.
bool repeats(Key key) {
    return key == Key::Up || key == Key::Down || key == Key::Left || key == Key::Right || key == Key::Tab;
}

} // namespace

Vec2 InputTranslator::fingerPoint(float x, float y) const {
    // Fingers come in parts of the window's size.
    const Vec2 window = viewport_.windowSize();
    return viewport_.windowToCanvas({x * window.x, y * window.y});
}

InputTranslator::Finger* InputTranslator::finger(SDL_FingerID id) {
    auto it = std::find_if(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.id == id; });
    return it == fingers_.end() ? nullptr : &*it;
}

void InputTranslator::seal() {
    building_.mouseHeld = mouseHeld_;
    building_.pointer = pointer_;
    building_.backHeld = escapeHeld_ || systemBackHeld_;
    building_.keysHeld = keysHeld();
    sealed_.push_back(building_);
    building_ = {};
}

void InputTranslator::press(Vec2 at) {
    if (building_.mouseUp || building_.mouseDown) seal(); // one press per frame
    pointer_ = at;
    building_.mouseDown = true;
    building_.pressedAt = at; // a drag is told from a tap however fast it starts
    mouseHeld_ = true;
}

void InputTranslator::release(Vec2 at) {
    if (!mouseHeld_) return;
    pointer_ = at;
    building_.mouseUp = true;
    mouseHeld_ = false;
}

bool InputTranslator::handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) return false; // fingers come as fingers
        pointer_ = viewport_.windowToCanvas({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
        const Vec2 at =
            viewport_.windowToCanvas({static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
        if (e.type == SDL_MOUSEBUTTONDOWN)
            press(at);
        else
            release(at);
        return true;
    }
    case SDL_MOUSEWHEEL: {
        if (e.wheel.which == SDL_TOUCH_MOUSEID) return false;
        const float notches =
            e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.preciseY : e.wheel.preciseY;
        building_.wheel += notches * wheelPerNotch;
        return true;
    }
    case SDL_FINGERDOWN: {
        const Vec2 at = fingerPoint(e.tfinger.x, e.tfinger.y);
        if (!finger(e.tfinger.fingerId)) fingers_.push_back({e.tfinger.fingerId, at, at});
        if (fingers_.size() == 1 && fingerMode_ == FingerMode::None) {
            fingerMode_ = FingerMode::Mouse;
            mouseFinger_ = e.tfinger.fingerId;
            press(at);
        } else if (fingers_.size() >= 2 && fingerMode_ != FingerMode::Gesture) {
            // A second finger makes it a pinch: the first finger's press is
            // withdrawn without a release, so nothing under it is clicked.
            if (fingerMode_ == FingerMode::Mouse) {
                building_.mouseDown = false;
                building_.pressedAt.reset();
                mouseHeld_ = false;
            }
            fingerMode_ = FingerMode::Gesture;
        }
        return true;
    }
    case SDL_FINGERMOTION: {
        Finger* f = finger(e.tfinger.fingerId);
        if (!f) return false;
        f->position = fingerPoint(e.tfinger.x, e.tfinger.y);
        if (fingerMode_ == FingerMode::Mouse && f->id == mouseFinger_) pointer_ = f->position;
        return true;
    }
    case SDL_FINGERUP: {
        const Vec2 at = fingerPoint(e.tfinger.x, e.tfinger.y);
        const SDL_FingerID id = e.tfinger.fingerId;
        std::erase_if(fingers_, [id](const Finger& f) { return f.id == id; });
        if (fingerMode_ == FingerMode::Mouse && id == mouseFinger_) {
            release(at);
            fingerMode_ = FingerMode::None;
        }
        // After a pinch the remaining fingers do nothing until all are lifted.
        if (fingers_.empty()) fingerMode_ = FingerMode::None;
        return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        return handleKey(e.key);
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION:
        return handleController(e);
    default:
        return false;
    }
}

void InputTranslator::keyDown(Key key, bool repeat, Keys& held) {
    // A press is reported in the frame it came in, even if let go before the
    // frame is taken: no quick press is lost.
    // A second press of a key within one frame waits for the next.
    if (!repeat || repeats(key)) {
        if (building_.keysPressed.has(key)) seal();
        building_.keysPressed.add(key);
    }
    held.add(key);
}

void InputTranslator::keyUp(Key key, Keys& held) {
    held.remove(key);
}

bool InputTranslator::handleKey(const SDL_KeyboardEvent& e) {
    const bool down = e.type == SDL_KEYDOWN;
    const bool back = e.keysym.sym == SDLK_AC_BACK || e.keysym.scancode == SDL_SCANCODE_AC_BACK;
    if (e.keysym.sym == SDLK_ESCAPE || back) {
        if (down && !e.repeat) {
            if (building_.keysPressed.has(Key::Back)) seal();
            building_.keysPressed.add(Key::Back);
        }
        (back ? systemBackHeld_ : escapeHeld_) = down;
        return true;
    }
    const auto key = keyOf(e.keysym.sym);
    if (!key) return false;
    if (down)
        keyDown(*key, e.repeat != 0, keyboardHeld_);
    else
        keyUp(*key, keyboardHeld_);
    return true;
}

bool InputTranslator::handleController(const SDL_Event& e) {
    if (e.type == SDL_CONTROLLERAXISMOTION) {
        const auto axis = static_cast<SDL_GameControllerAxis>(e.caxis.axis);
        if (axis != SDL_CONTROLLER_AXIS_LEFTX && axis != SDL_CONTROLLER_AXIS_LEFTY) return false;
        stick(axis, static_cast<float>(e.caxis.value) / SDL_JOYSTICK_AXIS_MAX);
        return true;
    }
    const auto key = keyOf(static_cast<SDL_GameControllerButton>(e.cbutton.button));
    if (!key) return false;
    if (e.type == SDL_CONTROLLERBUTTONDOWN)
        keyDown(*key, false, controllerHeld_);
    else
        keyUp(*key, controllerHeld_);
    return true;
}

void InputTranslator::stick(SDL_GameControllerAxis axis, float lean) {
    // Leaning far is a press of the arrow that way; coming back near the middle lets it go.
    const bool across = axis == SDL_CONTROLLER_AXIS_LEFTX;
    const Key less = across ? Key::Left : Key::Up, more = across ? Key::Right : Key::Down;
    for (const auto& [key, sign] : {std::pair{less, -1.f}, std::pair{more, 1.f}}) {
        const float towards = lean * sign;
        if (towards >= stickPressed && !controllerHeld_.has(key))
            keyDown(key, false, controllerHeld_);
        else if (towards < stickReleased && controllerHeld_.has(key))
            keyUp(key, controllerHeld_);
    }
}

Keys InputTranslator::keysHeld() const {
    Keys held{static_cast<std::uint16_t>(keyboardHeld_.bits | controllerHeld_.bits)};
    if (escapeHeld_ || systemBackHeld_) held.add(Key::Back);
    return held;
}

FrameInput InputTranslator::takeFrame() {
    if (!sealed_.empty()) {
        FrameInput f = sealed_.front();
        sealed_.pop_front();
        return f;
    }
    FrameInput f = building_;
    building_ = {};
    f.mouseHeld = mouseHeld_;
    f.pointer = pointer_;
    f.backHeld = escapeHeld_ || systemBackHeld_;
    f.keysHeld = keysHeld();
    if (fingers_.size() >= 2) {
        for (Finger& finger : fingers_) {
            f.touches.push_back({finger.position, finger.position - finger.reported});
            finger.reported = finger.position;
        }
    } else {
        for (Finger& finger : fingers_) finger.reported = finger.position;
    }
    return f;
}

bool InputTranslator::busy() const {
    return mouseHeld_ || !fingers_.empty() || !sealed_.empty() || building_.mouseDown || building_.mouseUp ||
           building_.wheel != 0 || !building_.keysPressed.empty() || !keysHeld().empty();
}

} // namespace pap
