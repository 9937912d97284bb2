/*
 * Feeds scripted pointer, wheel and key events to a collector and checks the input frames taken
 * from it. A case is a list of steps made by small helpers; run plays them in order on one
 * collector, and wherever a step expects a frame it takes one and compares its one-line text. The
 * order of the steps is the test itself, because the collector carries held buttons, fingers and
 * waiting presses from frame to frame.
 */
#include "engine/FrameInputCollector.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace pap {
namespace {

// One line of a case: an event given to the collector, or a frame taken from it
// and what it must read as (see summary), or whether it must be busy.
struct Step {
    // The helpers fill one of the three members each. run tries them in the order event, busy,
    // frame, so a step with none of the first two is taken as an expected frame.
    std::function<void(FrameInputCollector&)> event;
    std::string frame;
    // -1 means that the step does not ask; 0 and 1 are the expected answers.
    int busy = -1;
};

Step event(std::function<void(FrameInputCollector&)> call) {
    Step step;
    step.event = std::move(call);
    return step;
}

constexpr auto mouse = PointerKind::Mouse;
constexpr auto finger = PointerKind::Finger;

// The lambda copies its values, because it is called later from run, when the helper has long
// returned.
Step down(PointerKind kind, int id, float x, float y) {
    return event([=](FrameInputCollector& c) { c.pointerDown(kind, id, {x, y}); });
}
Step move(PointerKind kind, int id, float x, float y) {
    return event([=](FrameInputCollector& c) { c.pointerMove(kind, id, {x, y}); });
}
Step up(PointerKind kind, int id, float x, float y) {
    return event([=](FrameInputCollector& c) { c.pointerUp(kind, id, {x, y}); });
}
Step cancel(int id) {
    return event([=](FrameInputCollector& c) { c.pointerCancel(id); });
}
Step wheel(float notches) {
    return event([=](FrameInputCollector& c) { c.wheel(notches); });
}
Step keyDown(Key key, KeySource source = KeySource::Keyboard) {
    return event([=](FrameInputCollector& c) { c.keyDown(key, source); });
}
// The last argument marks the event as a repeat of a key already down, which the collector treats
// differently from key to key.
Step keyRepeat(Key key) {
    return event([=](FrameInputCollector& c) { c.keyDown(key, KeySource::Keyboard, true); });
}
Step keyUp(Key key, KeySource source = KeySource::Keyboard) {
    return event([=](FrameInputCollector& c) { c.keyUp(key, source); });
}
Step frame(std::string reads) {
    Step step;
    step.frame = std::move(reads);
    return step;
}
Step busy(bool is) {
    Step step;
    step.busy = is ? 1 : 0;
    return step;
}

// %g writes no trailing zeros, so expected texts read 300 and -0.25.
std::string number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}
std::string point(Vec2 p) {
    return number(p.x) + "," + number(p.y);
}
std::string keys(Keys set) {
    // The names are indexed by the value of Key, so they must stay in the enum's order. The loop
    // runs up to and including Back; a key added to the enum needs its name here.
    static const char* const names[] = {"Up", "Down", "Left", "Right", "Enter", "Space", "Tab", "Back"};
    std::string text;
    for (unsigned k = 0; k <= static_cast<unsigned>(Key::Back); ++k)
        if (set.has(static_cast<Key>(k))) text += (text.empty() ? "" : "+") + std::string(names[k]);
    return text;
}

// A frame in a line: the mouse button's down/held/up, "at" the pointer, "from"
// where a press landed, each touch as position/movement, the wheel, the back
// key held, the keys pressed and held.
std::string summary(const FrameInput& f) {
    std::string text;
    const auto add = [&text](const std::string& word) { text += (text.empty() ? "" : " ") + word; };
    if (f.mouseDown) add("down");
    if (f.mouseHeld) add("held");
    if (f.mouseUp) add("up");
    add("at=" + point(f.pointer));
    if (f.pressedAt) add("from=" + point(*f.pressedAt));
    for (const Touch& t : f.touches) add("touch=" + point(t.position) + "/" + point(t.deltaPosition));
    if (f.wheel != 0) add("wheel=" + number(f.wheel));
    if (f.backHeld) add("back");
    if (!f.keysPressed.empty()) add("pressed=" + keys(f.keysPressed));
    if (!f.keysHeld.empty()) add("keys=" + keys(f.keysHeld));
    return text;
}

struct Case {
    const char* what;
    std::vector<Step> steps;
};

void run(const Case& c) {
    SCOPED_TRACE(c.what);
    // Each case gets a new collector, so no held key or finger leaks from one case into the next.
    FrameInputCollector collector;
    int frames = 0;
    // Events take no frame by themselves: those listed before a frame step have all arrived by the
    // time it is taken.
    for (const Step& step : c.steps) {
        if (step.event) {
            step.event(collector);
        } else if (step.busy >= 0) {
            EXPECT_EQ(collector.busy(), step.busy == 1) << "after frame " << frames;
        } else {
            EXPECT_EQ(summary(collector.takeFrame()), step.frame) << "frame " << ++frames;
        }
    }
}

// A press keeps two places: where it landed, told in its first frame only, and where the pointer
// is now. Of two clicks in one frame the second waits for the next takeFrame, and busy stays true
// meanwhile.
TEST(FrameInputCollector, PointerPressesAndDrags) {
    // While finger 1 is down, events of finger 9 change nothing. A cancel before the frame is
    // taken withdraws the press altogether; after it, the hold ends with no "up", and a late
    // release of that finger is ignored. The pointer stays where it was in both cases.
    const Case cases[] = {
        {"a click is a press and release at its place",
         {move(mouse, 0, 100, 100), down(mouse, 0, 300, 200), up(mouse, 0, 300, 200),
          frame("down up at=300,200 from=300,200"), frame("at=300,200"), busy(false)}},
        {"a press held across frames is a drag",
         {down(mouse, 0, 100, 100), frame("down held at=100,100 from=100,100"), move(mouse, 0, 150, 120),
          frame("held at=150,120"), busy(true), up(mouse, 0, 160, 120), frame("up at=160,120"), busy(false)}},
        {"a press that moves on within its frame tells where it landed",
         {down(mouse, 0, 100, 100), move(mouse, 0, 140, 100), frame("down held at=140,100 from=100,100")}},
        {"two clicks within one frame take two frames",
         {down(mouse, 0, 100, 100), up(mouse, 0, 100, 100), down(mouse, 0, 600, 100), up(mouse, 0, 600, 100),
          busy(true), frame("down up at=100,100 from=100,100"), frame("down up at=600,100 from=600,100"),
          frame("at=600,100")}},
        {"a release without a press is nothing", {up(mouse, 0, 50, 50), frame("at=0,0"), busy(false)}},
        {"one finger is mouse button zero",
         {down(finger, 7, 320, 400), frame("down held at=320,400 from=320,400"), move(finger, 7, 640, 400),
          frame("held at=640,400"), busy(true), up(finger, 7, 640, 400), frame("up at=640,400"),
          busy(false)}},
        {"another finger's movement is not the pointer's",
         {down(finger, 1, 100, 100), move(finger, 9, 500, 500), up(finger, 9, 500, 500),
          frame("down held at=100,100 from=100,100")}},
        {"a finger taken away by the system taps nothing",
         {down(finger, 1, 100, 100), cancel(1), frame("at=100,100"), busy(false), down(finger, 2, 200, 200),
          frame("down held at=200,200 from=200,200")}},
        {"a held finger taken away is let go without a release",
         {down(finger, 1, 100, 100), frame("down held at=100,100 from=100,100"), cancel(1),
          frame("at=100,100"), up(finger, 1, 100, 100), frame("at=100,100")}},
    };
    for (const Case& c : cases) run(c);
}

// Touches are reported while two fingers are down; with one left there are none, and that finger
// does not become a press again. A new press needs both lifted first.
TEST(FrameInputCollector, TwoFingersAreTouchesWithTheirMovement) {
    // In the first case finger 1 goes from 320 to 256 to 160 within a frame, so its movement is
    // -160, the sum of both steps; the next frame, without events, reads 0. The pointer stays at
    // 320,400 throughout, where the withdrawn press was. A finger that lands at 960 and reaches
    // 1040 in its first frame has moved 80.
    const Case cases[] = {
        {"a second finger withdraws the first one's press; the movement is the frame's sum",
         {down(finger, 1, 320, 400), frame("down held at=320,400 from=320,400"), down(finger, 2, 960, 400),
          frame("at=320,400 touch=320,400/0,0 touch=960,400/0,0"), move(finger, 1, 256, 400),
          move(finger, 1, 160, 400), move(finger, 2, 1120, 400),
          frame("at=320,400 touch=160,400/-160,0 touch=1120,400/160,0"),
          frame("at=320,400 touch=160,400/0,0 touch=1120,400/0,0"),
          // Lifting one finger, then the other, clicks nothing and drags nothing.
          up(finger, 2, 1120, 400), frame("at=320,400"), move(finger, 1, 384, 400), up(finger, 1, 384, 400),
          frame("at=320,400"), busy(false),
          // The next single finger is a press again.
          down(finger, 3, 640, 400), frame("down held at=640,400 from=640,400")}},
        {"two fingers landing in one frame press nothing",
         {down(finger, 1, 320, 400), down(finger, 2, 960, 400),
          frame("at=320,400 touch=320,400/0,0 touch=960,400/0,0")}},
        {"a finger that lands and moves within a frame moves from where it landed",
         {down(finger, 1, 320, 400), down(finger, 2, 960, 400), move(finger, 2, 1040, 400),
          frame("at=320,400 touch=320,400/0,0 touch=1040,400/80,0")}},
        {"a finger taken away from a pinch leaves the other doing nothing",
         {down(finger, 1, 100, 100), down(finger, 2, 200, 100),
          frame("at=100,100 touch=100,100/0,0 touch=200,100/0,0"), cancel(2), move(finger, 1, 150, 100),
          frame("at=100,100"), up(finger, 1, 150, 100), frame("at=100,100")}},
    };
    for (const Case& c : cases) run(c);
}

// The wheel reads as half of what is put in: 1 + 1 gives 1, and -0.5 gives -0.25. It belongs to
// one frame and is back at zero in the next.
TEST(FrameInputCollector, WheelAndKeys) {
    // Different keys pressed together share a frame, as Enter+Back does, but a second press of the
    // same key waits for the next one, even from another device. A key let go before its frame is
    // still reported as pressed, though not as held. A repeat counts as a new press for Down and
    // Tab, and Tab becomes held by it without a first press here; repeats of Enter and Back are
    // dropped.
    const Case cases[] = {
        {"the wheel adds up within a frame",
         {wheel(1), wheel(1), busy(true), frame("at=0,0 wheel=1"), frame("at=0,0"), wheel(-0.5f),
          frame("at=0,0 wheel=-0.25")}},
        {"a press is one frame's, the hold lasts until let go",
         {keyDown(Key::Enter), frame("at=0,0 pressed=Enter keys=Enter"), frame("at=0,0 keys=Enter"),
          busy(true), keyUp(Key::Enter), frame("at=0,0"), busy(false)}},
        {"the back key is held while it is",
         {keyDown(Key::Back), frame("at=0,0 back pressed=Back keys=Back"), frame("at=0,0 back keys=Back"),
          keyUp(Key::Back), frame("at=0,0")}},
        {"quick presses are neither lost nor merged",
         {keyDown(Key::Right), keyUp(Key::Right), keyDown(Key::Right), keyUp(Key::Right),
          frame("at=0,0 pressed=Right"), frame("at=0,0 pressed=Right"), frame("at=0,0"),
          // The engine counts a quick back press as held for its frame.
          keyDown(Key::Back), keyUp(Key::Back), frame("at=0,0 pressed=Back")}},
        {"held arrows and Tab repeat, Enter and back do not",
         {keyDown(Key::Down), frame("at=0,0 pressed=Down keys=Down"), keyRepeat(Key::Down),
          frame("at=0,0 pressed=Down keys=Down"), keyRepeat(Key::Tab),
          frame("at=0,0 pressed=Tab keys=Down+Tab"), keyUp(Key::Down), keyUp(Key::Tab), keyDown(Key::Enter),
          keyDown(Key::Back), frame("at=0,0 back pressed=Enter+Back keys=Enter+Back"), keyRepeat(Key::Enter),
          keyRepeat(Key::Back), frame("at=0,0 back keys=Enter+Back")}},
        {"a key held on two devices is held until both let go",
         {keyDown(Key::Enter), keyDown(Key::Enter, KeySource::Controller),
          frame("at=0,0 pressed=Enter keys=Enter"), frame("at=0,0 pressed=Enter keys=Enter"),
          keyUp(Key::Enter), frame("at=0,0 keys=Enter"), keyUp(Key::Enter, KeySource::Controller),
          frame("at=0,0"), keyDown(Key::Back, KeySource::System), keyDown(Key::Back),
          keyUp(Key::Back, KeySource::System), frame("at=0,0 back pressed=Back keys=Back"),
          frame("at=0,0 back pressed=Back keys=Back"), keyUp(Key::Back), frame("at=0,0")}},
    };
    for (const Case& c : cases) run(c);
}

TEST(FrameInputCollector, KeysHeldAreKeptPerDevice) {
    // No frame is taken here: keysHeld answers from the events alone, as soon as they arrive. A
    // device that sent nothing has an empty set.
    FrameInputCollector collector;
    collector.keyDown(Key::Left, KeySource::Controller);
    collector.keyDown(Key::Up, KeySource::Keyboard);
    EXPECT_EQ(keys(collector.keysHeld(KeySource::Controller)), "Left");
    EXPECT_EQ(keys(collector.keysHeld(KeySource::Keyboard)), "Up");
    EXPECT_TRUE(collector.keysHeld(KeySource::System).empty());
}

} // namespace
} // namespace pap
