#include "frontend/sdl/InputTranslator.h"

#include <algorithm>

namespace pap {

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
    sealed_.push_back(building_);
    building_ = {};
}

void InputTranslator::press(Vec2 at) {
    if (building_.mouseUp || building_.mouseDown) seal(); // one press per frame
    pointer_ = at;
    building_.mouseDown = true;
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
                if (building_.mouseDown) building_.mouseDown = false;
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
    case SDL_KEYUP: {
        const bool down = e.type == SDL_KEYDOWN;
        if (e.key.keysym.sym == SDLK_ESCAPE) {
            escapeHeld_ = down;
            return true;
        }
        if (e.key.keysym.sym == SDLK_AC_BACK || e.key.keysym.scancode == SDL_SCANCODE_AC_BACK) {
            systemBackHeld_ = down;
            return true;
        }
        return false;
    }
    default:
        return false;
    }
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
           building_.wheel != 0 || escapeHeld_ || systemBackHeld_;
}

} // namespace pap
