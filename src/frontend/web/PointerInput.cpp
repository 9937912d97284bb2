/*
 * Gathers pointer and key events into building_, the frame in progress, until takeFrame() hands it
 * out. When an event cannot share a frame with an earlier one, seal() queues the frame so far in
 * sealed_, and queued frames go out first. Fingers pass through fingerMode_: one finger acts as
 * the mouse, two or more make a gesture that lasts until the last one is lifted.
 */
#include "frontend/web/PointerInput.h"

#include <algorithm>

namespace pap {

PointerInput::Finger* PointerInput::finger(int id) {
    auto it = std::find_if(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.id == id; });
    return it == fingers_.end() ? nullptr : &*it;
}

void PointerInput::seal() {
    // The held state is stamped as it stands now, so callers seal before they apply the new event.
    // Down, up, down in one frame gives a first frame with mouseDown, mouseUp and nothing held,
    // then a second with mouseDown and mouseHeld.
    building_.mouseHeld = mouseHeld_;
    building_.pointer = pointer_;
    building_.backHeld = backHeld_;
    building_.keysHeld = keysHeld_;
    sealed_.push_back(building_);
    building_ = {};
}

void PointerInput::key(Key key, bool down) {
    if (down) {
        if (building_.keysPressed.has(key)) seal();
        building_.keysPressed.add(key);
        keysHeld_.add(key);
    } else {
        keysHeld_.remove(key);
    }
    if (key == Key::Back) backHeld_ = down;
}

void PointerInput::press(Vec2 at) {
    if (building_.mouseUp || building_.mouseDown) seal(); // one press per frame
    pointer_ = at;
    building_.mouseDown = true;
    building_.pressedAt = at; // a drag is told from a tap however fast it starts
    mouseHeld_ = true;
}

void PointerInput::release(Vec2 at) {
    if (!mouseHeld_) return;
    pointer_ = at;
    building_.mouseUp = true;
    mouseHeld_ = false;
}

void PointerInput::down(Device device, int id, Vec2 at) {
    if (device == Device::Mouse) return press(at);
    if (!finger(id)) fingers_.push_back({id, at, at});
    if (fingers_.size() == 1 && fingerMode_ == FingerMode::None) {
        fingerMode_ = FingerMode::Mouse;
        mouseFinger_ = id;
        press(at);
    } else if (fingers_.size() >= 2 && fingerMode_ != FingerMode::Gesture) {
        // A second finger makes it a pinch: the first finger's press is withdrawn
        // without a release, so nothing under it is clicked.
        if (fingerMode_ == FingerMode::Mouse) {
            // This takes back a press still in building_; one already handed out or sealed just
            // stops being held, with no mouseUp.
            building_.mouseDown = false;
            building_.pressedAt.reset();
            mouseHeld_ = false;
        }
        fingerMode_ = FingerMode::Gesture;
    }
}

void PointerInput::move(Device device, int id, Vec2 at) {
    if (device == Device::Mouse) {
        pointer_ = at;
        return;
    }
    Finger* f = finger(id);
    if (!f) return;
    f->position = at;
    if (fingerMode_ == FingerMode::Mouse && f->id == mouseFinger_) pointer_ = at;
}

void PointerInput::up(Device device, int id, Vec2 at) {
    if (device == Device::Mouse) return release(at);
    if (!finger(id)) return;
    if (fingerMode_ == FingerMode::Mouse && id == mouseFinger_) {
        release(at);
        fingerMode_ = FingerMode::None;
    }
    lift(id);
}

void PointerInput::cancel(int id) {
    if (!finger(id)) return;
    if (fingerMode_ == FingerMode::Mouse && id == mouseFinger_) {
        building_.mouseDown = false;
        building_.pressedAt.reset();
        mouseHeld_ = false;
        fingerMode_ = FingerMode::None;
    }
    lift(id);
}

void PointerInput::lift(int id) {
    std::erase_if(fingers_, [id](const Finger& f) { return f.id == id; });
    // After a pinch the remaining fingers do nothing until all are lifted.
    if (fingers_.empty()) fingerMode_ = FingerMode::None;
}

FrameInput PointerInput::takeFrame() {
    if (!sealed_.empty()) {
        // A sealed frame carries no touches and leaves each finger's reported position alone, so
        // the movement adds up for the next live frame.
        FrameInput f = sealed_.front();
        sealed_.pop_front();
        return f;
    }
    FrameInput f = building_;
    building_ = {};
    f.mouseHeld = mouseHeld_;
    f.pointer = pointer_;
    f.backHeld = backHeld_;
    f.keysHeld = keysHeld_;
    const bool pinching = fingers_.size() >= 2;
    for (Finger& finger : fingers_) {
        // A finger last reported at x 100 and now at 130 gives a movement of 30, then 0 while it
        // rests.
        if (pinching) f.touches.push_back({finger.position, finger.position - finger.reported});
        finger.reported = finger.position;
    }
    return f;
}

} // namespace pap
