#include "engine/FrameInputCollector.h"

#include <algorithm>
#include <utility>

namespace pap {

namespace {

// Moving about repeats while a key is held; pressing does not.
bool repeats(Key key) {
    return key == Key::Up || key == Key::Down || key == Key::Left || key == Key::Right || key == Key::Tab;
}

} // namespace

FrameInputCollector::Finger* FrameInputCollector::finger(std::int64_t id) {
    auto it = std::find_if(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.id == id; });
    return it == fingers_.end() ? nullptr : &*it;
}

Keys FrameInputCollector::keysHeld() const {
    Keys all;
    for (const Keys keys : held_) all.bits = static_cast<std::uint16_t>(all.bits | keys.bits);
    return all;
}

// What is held at the frame's end.
void FrameInputCollector::finish(FrameInput& frame) const {
    frame.mouseHeld = mouseHeld_;
    frame.pointer = pointer_;
    frame.keysHeld = keysHeld();
    frame.backHeld = frame.keysHeld.has(Key::Back);
}

void FrameInputCollector::seal() {
    finish(building_);
    sealed_.push_back(building_);
    building_ = {};
}

void FrameInputCollector::press(Vec2 at) {
    if (building_.mouseUp || building_.mouseDown) seal(); // one press per frame
    pointer_ = at;
    building_.mouseDown = true;
    building_.pressedAt = at; // a drag is told from a tap however fast it starts
    mouseHeld_ = true;
}

void FrameInputCollector::release(Vec2 at) {
    if (!mouseHeld_) return;
    pointer_ = at;
    building_.mouseUp = true;
    mouseHeld_ = false;
}

// The press of a finger that turned out not to be a tap: gone without a release,
// so nothing under it is clicked.
void FrameInputCollector::withdrawPress() {
    building_.mouseDown = false;
    building_.pressedAt.reset();
    mouseHeld_ = false;
}

void FrameInputCollector::pointerDown(PointerKind kind, std::int64_t id, Vec2 at) {
    if (kind == PointerKind::Mouse) return press(at);
    fingerDown(id, at);
}

void FrameInputCollector::fingerDown(std::int64_t id, Vec2 at) {
    if (!finger(id)) fingers_.push_back({id, at, at});
    if (fingers_.size() == 1 && fingerMode_ == FingerMode::None) {
        fingerMode_ = FingerMode::Mouse;
        mouseFinger_ = id;
        press(at);
    } else if (fingers_.size() >= 2 && fingerMode_ != FingerMode::Gesture) {
        // A second finger makes it a pinch.
        if (fingerMode_ == FingerMode::Mouse) withdrawPress();
        fingerMode_ = FingerMode::Gesture;
    }
}

void FrameInputCollector::pointerMove(PointerKind kind, std::int64_t id, Vec2 at) {
    if (kind == PointerKind::Mouse) {
        pointer_ = at;
        return;
    }
    Finger* f = finger(id);
    if (!f) return;
    f->position = at;
    if (fingerMode_ == FingerMode::Mouse && id == mouseFinger_) pointer_ = at;
}

void FrameInputCollector::pointerUp(PointerKind kind, std::int64_t id, Vec2 at) {
    if (kind == PointerKind::Mouse) return release(at);
    if (!finger(id)) return;
    if (fingerMode_ == FingerMode::Mouse && id == mouseFinger_) {
        release(at);
        fingerMode_ = FingerMode::None;
    }
    lift(id);
}

void FrameInputCollector::pointerCancel(std::int64_t id) {
    if (!finger(id)) return;
    if (fingerMode_ == FingerMode::Mouse && id == mouseFinger_) {
        withdrawPress();
        fingerMode_ = FingerMode::None;
    }
    lift(id);
}

void FrameInputCollector::lift(std::int64_t id) {
    std::erase_if(fingers_, [id](const Finger& f) { return f.id == id; });
    // After a pinch the remaining fingers do nothing until all are lifted.
    if (fingers_.empty()) fingerMode_ = FingerMode::None;
}

void FrameInputCollector::keyDown(Key key, KeySource source, bool repeat) {
    // A press is reported in the frame it came in, even if let go before the
    // frame is taken: no quick press is lost. A second press of a key within
    // one frame waits for the next.
    if (!repeat || repeats(key)) {
        if (building_.keysPressed.has(key)) seal();
        building_.keysPressed.add(key);
    }
    held_[index(source)].add(key);
}

void FrameInputCollector::keyUp(Key key, KeySource source) {
    held_[index(source)].remove(key);
}

FrameInput FrameInputCollector::takeFrame() {
    if (!sealed_.empty()) {
        FrameInput f = sealed_.front();
        sealed_.pop_front();
        return f;
    }
    FrameInput f = building_;
    building_ = {};
    finish(f);
    const bool pinching = fingers_.size() >= 2;
    for (Finger& finger : fingers_) {
        if (pinching) f.touches.push_back({finger.position, finger.position - finger.reported});
        finger.reported = finger.position;
    }
    return f;
}

bool FrameInputCollector::busy() const {
    return mouseHeld_ || !fingers_.empty() || !sealed_.empty() || building_.mouseDown || building_.mouseUp ||
           building_.wheel != 0 || !building_.keysPressed.empty() || !keysHeld().empty();
}

void FrameInputCollector::stick(StickAxis axis, float lean) {
    const bool across = axis == StickAxis::Across;
    const Key less = across ? Key::Left : Key::Up, more = across ? Key::Right : Key::Down;
    const Keys held = keysHeld(KeySource::Controller);
    for (const auto& [key, sign] : {std::pair{less, -1.f}, std::pair{more, 1.f}}) {
        const float towards = lean * sign;
        if (towards >= stickPressed && !held.has(key))
            keyDown(key, KeySource::Controller);
        else if (towards < stickReleased && held.has(key))
            keyUp(key, KeySource::Controller);
    }
}

} // namespace pap
