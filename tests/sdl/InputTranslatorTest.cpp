/*
 * Feeds hand-made SDL events to an InputTranslator and checks the FrameInput that takeFrame()
 * returns. Small builders fill in the event fields a test needs, so no window, controller or touch
 * screen is involved. Events handled since the previous takeFrame() are gathered into one frame;
 * presses then end, while held buttons, fingers and keys carry over until their release. Where a
 * test calls takeFrame() is therefore part of what it checks.
 */
#include "frontend/sdl/InputTranslator.h"

#include <gtest/gtest.h>

namespace pap {
namespace {

// Events as SDL delivers them, in window points (or parts of the window for fingers).
SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}
SDL_Event mouseMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}
// x and y are fractions of the window, as SDL gives them: 0.25 in a window 1280 wide is 320. The
// touch device is the same for all fingers, so only the id tells them apart.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
SDL_Event key(Uint32 type, SDL_Keycode sym) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    return e;
}
SDL_Event repeatedKey(SDL_Keycode sym) {
    SDL_Event e = key(SDL_KEYDOWN, sym);
    e.key.repeat = 1;
    return e;
}
SDL_Event padButton(Uint32 type, SDL_GameControllerButton button) {
    SDL_Event e{};
    e.type = type;
    e.cbutton.button = static_cast<Uint8>(button);
    return e;
}
// Lean runs from -1 to 1 and is scaled to SDL's 16-bit axis range: 0.6 becomes 19660. Negative is
// left or up, positive right or down.
SDL_Event stick(SDL_GameControllerAxis axis, float lean) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = static_cast<Uint8>(axis);
    e.caxis.value = static_cast<Sint16>(lean * SDL_JOYSTICK_AXIS_MAX);
    return e;
}
// The whole-number field drops the fraction, so -0.5 notches leaves 0 there and only preciseY
// still carries the movement.
SDL_Event wheel(float notches) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.preciseY = notches;
    e.wheel.y = static_cast<Sint32>(notches);
    return e;
}

// Window and canvas match one to one in this viewport, so tests can expect the same coordinates
// they send in.
struct Translator {
    Translator() { input.setViewport(Viewport(1280, 800, 1280, 800)); }
    void operator()(const SDL_Event& e) { input.handle(e); }
    InputTranslator input;
};

// How the events are made into frames is the collector's (tests/platform); these
// check what each SDL event becomes.

TEST(InputTranslator, TheLeftButtonIsTheMouse) {
    Translator t;
    t(mouseMotion(100, 100));
    t(mouseButton(SDL_MOUSEBUTTONDOWN, 300, 200));
    t(mouseMotion(320, 200));
    FrameInput f = t.input.takeFrame();
    EXPECT_TRUE(f.mouseDown && f.mouseHeld);
    // The press keeps the place where the button went down, though the pointer has moved on to 320
    // within the same frame.
    EXPECT_EQ(f.pressedAt, (Vec2{300, 200}));
    EXPECT_EQ(f.pointer, (Vec2{320, 200}));
    EXPECT_TRUE(t.input.busy());
    t(mouseButton(SDL_MOUSEBUTTONUP, 330, 200));
    f = t.input.takeFrame();
    EXPECT_TRUE(f.mouseUp && !f.mouseHeld);
    EXPECT_EQ(f.pointer, (Vec2{330, 200}));
    EXPECT_FALSE(t.input.busy());
}

TEST(InputTranslator, OtherButtonsAndTouchMadeMouseEventsAreNotMouseButtonZero) {
    Translator t;
    t(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 100, SDL_BUTTON_RIGHT));
    SDL_Event fromTouch = mouseButton(SDL_MOUSEBUTTONDOWN, 100, 100);
    // SDL also makes mouse events out of touches and marks them with this id. Taken as a mouse,
    // one finger would count twice.
    fromTouch.button.which = SDL_TOUCH_MOUSEID;
    t(fromTouch);
    const FrameInput f = t.input.takeFrame();
    EXPECT_FALSE(f.mouseDown || f.mouseHeld);
}

TEST(InputTranslator, PositionsAreCanvasPixelsInALetterboxedWindow) {
    InputTranslator input;
    input.setViewport(Viewport(800, 800, 800, 800)); // 1280 x 960 at 0.625, bars of 100 above and below
    SDL_Event e = mouseButton(SDL_MOUSEBUTTONDOWN, 400, 400);
    input.handle(e);
    // Across, 400 / 0.625 = 640; down, the bar comes off first: (400 - 100) / 0.625 = 480.
    EXPECT_EQ(input.takeFrame().pointer, (Vec2{640, 480}));
    input.handle(finger(SDL_FINGERDOWN, 1, 0.5f, 100.f / 800));
    // The finger is at 100 of 800 points, exactly where the upper bar ends, so it lands on canvas
    // row 0.
    EXPECT_EQ(input.takeFrame().pointer, (Vec2{640, 0}));
}

TEST(InputTranslator, FingersAreFingersByTheirIds) {
    Translator t;
    t(finger(SDL_FINGERDOWN, 7, 0.25f, 0.5f));
    FrameInput f = t.input.takeFrame();
    // A lone finger also acts as the mouse, at 0.25 x 1280 = 320 and 0.5 x 800 = 400.
    EXPECT_TRUE(f.mouseDown && f.mouseHeld);
    EXPECT_EQ(f.pointer, (Vec2{320, 400}));
    t(finger(SDL_FINGERDOWN, 8, 0.75f, 0.5f));
    t(finger(SDL_FINGERMOTION, 8, 0.8125f, 0.5f));
    f = t.input.takeFrame();
    ASSERT_EQ(f.touches.size(), 2u);
    // Finger 8 lands at 0.75 x 1280 = 960 and moves to 0.8125 x 1280 = 1040 before the frame is
    // taken, so its movement of 80 shows in the frame it arrived in.
    EXPECT_EQ(f.touches[1].position, (Vec2{1040, 400}));
    EXPECT_NEAR(f.touches[1].deltaPosition.x, 80, 1e-3);
    t(finger(SDL_FINGERUP, 8, 0.8125f, 0.5f));
    t(finger(SDL_FINGERUP, 7, 0.25f, 0.5f));
    EXPECT_TRUE(t.input.takeFrame().touches.empty());
    EXPECT_FALSE(t.input.busy());
}

TEST(InputTranslator, WheelEscapeAndTheSystemBackKey) {
    Translator t;
    t(wheel(1));
    EXPECT_FLOAT_EQ(t.input.takeFrame().wheel, FrameInputCollector::wheelPerNotch);
    SDL_Event flipped = wheel(-0.5f);
    // A flipped wheel reports its values negated, so -0.5 has to come out as +0.5 notches.
    flipped.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    t(flipped);
    EXPECT_FLOAT_EQ(t.input.takeFrame().wheel, 0.5f * FrameInputCollector::wheelPerNotch);

    t(key(SDL_KEYDOWN, SDLK_ESCAPE));
    EXPECT_TRUE(t.input.takeFrame().backHeld);
    t(key(SDL_KEYUP, SDLK_ESCAPE));
    EXPECT_FALSE(t.input.takeFrame().backHeld);
    t(key(SDL_KEYDOWN, SDLK_AC_BACK));
    EXPECT_TRUE(t.input.takeFrame().backHeld);
    t(key(SDL_KEYUP, SDLK_AC_BACK));
    // An ordinary letter goes down after the back key is released, and must not count as back.
    t(key(SDL_KEYDOWN, SDLK_a));
    EXPECT_FALSE(t.input.takeFrame().backHeld);
}

TEST(InputTranslator, KeyboardAndControllerGiveTheGamesKeys) {
    struct Case {
        const char* what;
        SDL_Event down, up;
        Key key;
    };
    const Case cases[] = {
        {"up arrow", key(SDL_KEYDOWN, SDLK_UP), key(SDL_KEYUP, SDLK_UP), Key::Up},
        {"down arrow", key(SDL_KEYDOWN, SDLK_DOWN), key(SDL_KEYUP, SDLK_DOWN), Key::Down},
        {"left arrow", key(SDL_KEYDOWN, SDLK_LEFT), key(SDL_KEYUP, SDLK_LEFT), Key::Left},
        {"right arrow", key(SDL_KEYDOWN, SDLK_RIGHT), key(SDL_KEYUP, SDLK_RIGHT), Key::Right},
        {"Enter", key(SDL_KEYDOWN, SDLK_RETURN), key(SDL_KEYUP, SDLK_RETURN), Key::Enter},
        {"keypad Enter", key(SDL_KEYDOWN, SDLK_KP_ENTER), key(SDL_KEYUP, SDLK_KP_ENTER), Key::Enter},
        {"Space", key(SDL_KEYDOWN, SDLK_SPACE), key(SDL_KEYUP, SDLK_SPACE), Key::Space},
        {"Tab", key(SDL_KEYDOWN, SDLK_TAB), key(SDL_KEYUP, SDLK_TAB), Key::Tab},
        {"Escape", key(SDL_KEYDOWN, SDLK_ESCAPE), key(SDL_KEYUP, SDLK_ESCAPE), Key::Back},
        {"pad up", padButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_UP),
         padButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_DPAD_UP), Key::Up},
        {"pad right", padButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_RIGHT),
         padButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_DPAD_RIGHT), Key::Right},
        {"A", padButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A),
         padButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A), Key::Enter},
        {"B", padButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_B),
         padButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_B), Key::Back},
        {"stick left", stick(SDL_CONTROLLER_AXIS_LEFTX, -0.9f), stick(SDL_CONTROLLER_AXIS_LEFTX, 0),
         Key::Left},
        {"stick down", stick(SDL_CONTROLLER_AXIS_LEFTY, 0.6f), stick(SDL_CONTROLLER_AXIS_LEFTY, 0.1f),
         Key::Down},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh translator for each case, so a key left held by one can't hide a fault in the
        // next.
        Translator t;
        t(c.down);
        FrameInput f = t.input.takeFrame();
        // Compares the whole bit set, so a second key pressed by the same event fails too; has()
        // alone would miss it.
        EXPECT_EQ(f.keysPressed.bits, Keys{}.bits | (1u << static_cast<unsigned>(c.key)));
        EXPECT_TRUE(f.keysHeld.has(c.key));
        f = t.input.takeFrame();
        EXPECT_TRUE(f.keysPressed.empty()); // a press is one frame's
        EXPECT_TRUE(f.keysHeld.has(c.key));
        t(c.up);
        EXPECT_TRUE(t.input.takeFrame().keysHeld.empty());
    }
}

TEST(InputTranslator, KeyRepeatsAreToldAndEachDeviceHoldsItsOwnKeys) {
    Translator t;
    t(key(SDL_KEYDOWN, SDLK_DOWN));
    t(key(SDL_KEYDOWN, SDLK_RETURN));
    // Takes away the first presses, so the next frame shows only what the repeats do.
    t.input.takeFrame();
    t(repeatedKey(SDLK_DOWN));
    t(repeatedKey(SDLK_RETURN));
    FrameInput f = t.input.takeFrame();
    // A repeated arrow counts as a new press, so holding it keeps moving; a repeated Enter does
    // not, so holding it acts once.
    EXPECT_TRUE(f.keysPressed.has(Key::Down));
    EXPECT_FALSE(f.keysPressed.has(Key::Enter));

    // Enter held on the keyboard and on a controller's A: held until both let go.
    t(padButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A));
    // The keyboard lets go first. With one shared held state per key, this release would drop
    // Enter while A is still down.
    t(key(SDL_KEYUP, SDLK_RETURN));
    EXPECT_TRUE(t.input.takeFrame().keysHeld.has(Key::Enter));
    t(padButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A));
    EXPECT_FALSE(t.input.takeFrame().keysHeld.has(Key::Enter));
}

TEST(InputTranslator, TheStickLetsGoOnlyNearTheMiddleAndOtherAxesAreNotKeys) {
    Translator t;
    // From rest, a lean of 0.4 presses nothing, yet after 0.7 the same 0.4 keeps the key held.
    // Pressing needs a farther lean than holding, so a stick wavering around one point does not
    // press again and again.
    t(stick(SDL_CONTROLLER_AXIS_LEFTX, 0.4f));
    EXPECT_TRUE(t.input.takeFrame().keysHeld.empty()); // not far enough
    t(stick(SDL_CONTROLLER_AXIS_LEFTX, 0.7f));
    EXPECT_TRUE(t.input.takeFrame().keysPressed.has(Key::Right));
    t(stick(SDL_CONTROLLER_AXIS_LEFTX, 0.4f)); // still leaning: held, not pressed again
    t(stick(SDL_CONTROLLER_AXIS_LEFTX, 0.6f));
    FrameInput f = t.input.takeFrame();
    // Had 0.4 let the key go, the return to 0.6 would have shown up here as a second press.
    EXPECT_TRUE(f.keysPressed.empty());
    EXPECT_TRUE(f.keysHeld.has(Key::Right));
    t(stick(SDL_CONTROLLER_AXIS_LEFTX, -0.8f)); // straight across: right let go, left pressed
    f = t.input.takeFrame();
    EXPECT_TRUE(f.keysPressed.has(Key::Left));
    EXPECT_FALSE(f.keysHeld.has(Key::Right));
    t(stick(SDL_CONTROLLER_AXIS_RIGHTX, 1.0f));
    t(stick(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 1.0f));
    // Only presses are checked, because the left stick still leans and keeps Left held.
    EXPECT_TRUE(t.input.takeFrame().keysPressed.empty());
}

} // namespace
} // namespace pap
