/*
 * Sorts SDL events by type and passes them on to the collector as pointer, wheel, key and stick
 * input. handle() picks the one handler for the event, which reads the union member belonging to
 * that type. Positions go through the current viewport, so it has to be up to date before events
 * are handled. A false result means that nothing was passed to the collector.
 */
#include "frontend/sdl/InputTranslator.h"

#include <optional>

namespace pap {

namespace {

// Both Enter keys give the same Key, and so do Escape and the system back key handled in
// handleKey(). A keycode not listed gives nothing, which makes the caller report the event as not
// handled.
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
    case SDLK_ESCAPE:
        return Key::Back;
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

} // namespace

// Mouse positions are already in window units, unlike those of fingers, so they need only the
// viewport's mapping.
Vec2 InputTranslator::windowPoint(Sint32 x, Sint32 y) const {
    return viewport_.windowToCanvas({static_cast<float>(x), static_cast<float>(y)});
}

Vec2 InputTranslator::fingerPoint(float x, float y) const {
    // Fingers come in parts of the window's size.
    const Vec2 window = viewport_.windowSize();
    // For example, x = 0.25 in a window 800 wide becomes 200 before the mapping to the canvas.
    return viewport_.windowToCanvas({x * window.x, y * window.y});
}

bool InputTranslator::handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
        return handleMouse(e);
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        return handleFinger(e.tfinger);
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

bool InputTranslator::handleMouse(const SDL_Event& e) {
    // Fingers come as fingers too: the mouse events SDL makes of them are left out.
    constexpr auto mouse = PointerKind::Mouse;
    switch (e.type) {
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
        collector_.pointerMove(mouse, 0, windowPoint(e.motion.x, e.motion.y));
        return true;
    case SDL_MOUSEWHEEL:
        if (e.wheel.which == SDL_TOUCH_MOUSEID) return false;
        // A flipped wheel reports its values with the opposite sign, so negating them gives one
        // direction for both settings: a flipped -1.5 is passed on as 1.5. The precise value keeps
        // the fractions of a notch that smooth wheels and touchpads send.
        collector_.wheel(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.preciseY : e.wheel.preciseY);
        return true;
    // handle() sends only four mouse types here, so what remains is a button going down or up, and
    // e.button is the valid member.
    default:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
        if (e.type == SDL_MOUSEBUTTONDOWN)
            collector_.pointerDown(mouse, 0, windowPoint(e.button.x, e.button.y));
        else
            collector_.pointerUp(mouse, 0, windowPoint(e.button.x, e.button.y));
        return true;
    }
}

// The finger's own id goes with each call, so that several fingers down at once stay separate. The
// mouse uses the fixed id 0 under its own pointer kind.
bool InputTranslator::handleFinger(const SDL_TouchFingerEvent& e) {
    constexpr auto finger = PointerKind::Finger;
    const Vec2 at = fingerPoint(e.x, e.y);
    if (e.type == SDL_FINGERDOWN)
        collector_.pointerDown(finger, e.fingerId, at);
    else if (e.type == SDL_FINGERMOTION)
        collector_.pointerMove(finger, e.fingerId, at);
    else
        collector_.pointerUp(finger, e.fingerId, at);
    return true;
}

bool InputTranslator::handleKey(const SDL_KeyboardEvent& e) {
    // Either the keycode or the scancode is enough to recognise the system back key. It is tested
    // before keyOf(), which does not list it.
    const bool systemBack = e.keysym.sym == SDLK_AC_BACK || e.keysym.scancode == SDL_SCANCODE_AC_BACK;
    const auto key = systemBack ? std::optional{Key::Back} : keyOf(e.keysym.sym);
    if (!key) return false;
    // Escape and the system back key both become Key::Back; only the source tells them apart.
    const KeySource source = systemBack ? KeySource::System : KeySource::Keyboard;
    // SDL sends further key-down events while a key is held. They are passed on with the repeat
    // flag set, so that the collector can tell them from a fresh press.
    if (e.type == SDL_KEYDOWN)
        collector_.keyDown(*key, source, e.repeat != 0);
    else
        collector_.keyUp(*key, source);
    return true;
}

bool InputTranslator::handleController(const SDL_Event& e) {
    // Axis events carry caxis and button events cbutton, so the axis case has to return before
    // cbutton is read below.
    if (e.type == SDL_CONTROLLERAXISMOTION) {
        const auto axis = static_cast<SDL_GameControllerAxis>(e.caxis.axis);
        if (axis != SDL_CONTROLLER_AXIS_LEFTX && axis != SDL_CONTROLLER_AXIS_LEFTY) return false;
        // The raw value runs from -32768 to 32767. Divided by 32767, full right or down is exactly
        // 1, while the other end comes out slightly beyond -1, at about -1.00003. No dead zone is
        // applied here.
        collector_.stick(axis == SDL_CONTROLLER_AXIS_LEFTX ? StickAxis::Across : StickAxis::Along,
                         static_cast<float>(e.caxis.value) / SDL_JOYSTICK_AXIS_MAX);
        return true;
    }
    const auto key = keyOf(static_cast<SDL_GameControllerButton>(e.cbutton.button));
    if (!key) return false;
    if (e.type == SDL_CONTROLLERBUTTONDOWN)
        collector_.keyDown(*key, KeySource::Controller);
    else
        collector_.keyUp(*key, KeySource::Controller);
    return true;
}

} // namespace pap
