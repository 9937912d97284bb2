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
SDL_Event wheel(float notches) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.preciseY = notches;
    e.wheel.y = static_cast<Sint32>(notches);
    return e;
}

struct Translator {
    Translator() { input.setViewport(Viewport(1280, 800, 1280, 800)); }
    void operator()(const SDL_Event& e) { input.handle(e); }
    InputTranslator input;
};

TEST(InputTranslator, AClickIsAPressAndReleaseAtItsPlace) {
    Translator t;
    t(mouseMotion(100, 100));
    t(mouseButton(SDL_MOUSEBUTTONDOWN, 300, 200));
    t(mouseButton(SDL_MOUSEBUTTONUP, 300, 200));
    const FrameInput f = t.input.takeFrame();
    EXPECT_TRUE(f.mouseDown);
    EXPECT_TRUE(f.mouseUp);
    EXPECT_FALSE(f.mouseHeld);
    EXPECT_EQ(f.pointer, (Vec2{300, 200}));
    const FrameInput next = t.input.takeFrame();
    EXPECT_FALSE(next.mouseDown || next.mouseUp || next.mouseHeld);
    EXPECT_FALSE(t.input.busy());
}

TEST(InputTranslator, APressHeldAcrossFramesIsADrag) {
    Translator t;
    t(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 100));
    FrameInput f = t.input.takeFrame();
    EXPECT_TRUE(f.mouseDown && f.mouseHeld && !f.mouseUp);
    t(mouseMotion(150, 120));
    f = t.input.takeFrame();
    EXPECT_TRUE(!f.mouseDown && f.mouseHeld);
    EXPECT_EQ(f.pointer, (Vec2{150, 120}));
    EXPECT_TRUE(t.input.busy());
    t(mouseButton(SDL_MOUSEBUTTONUP, 160, 120));
    f = t.input.takeFrame();
    EXPECT_TRUE(f.mouseUp && !f.mouseHeld);
}

TEST(InputTranslator, TwoClicksWithinOneFrameTakeTwoFrames) {
    Translator t;
    for (int i = 0; i < 2; ++i) {
        t(mouseButton(SDL_MOUSEBUTTONDOWN, 100 + 500 * i, 100));
        t(mouseButton(SDL_MOUSEBUTTONUP, 100 + 500 * i, 100));
    }
    const FrameInput first = t.input.takeFrame();
    const FrameInput second = t.input.takeFrame();
    EXPECT_TRUE(first.mouseDown && first.mouseUp);
    EXPECT_EQ(first.pointer, (Vec2{100, 100}));
    EXPECT_TRUE(second.mouseDown && second.mouseUp);
    EXPECT_EQ(second.pointer, (Vec2{600, 100}));
}

TEST(InputTranslator, OtherButtonsAndTouchMadeMouseEventsAreNotMouseButtonZero) {
    Translator t;
    t(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 100, SDL_BUTTON_RIGHT));
    SDL_Event fromTouch = mouseButton(SDL_MOUSEBUTTONDOWN, 100, 100);
    fromTouch.button.which = SDL_TOUCH_MOUSEID;
    t(fromTouch);
    const FrameInput f = t.input.takeFrame();
    EXPECT_FALSE(f.mouseDown || f.mouseHeld);
}

TEST(InputTranslator, PositionsAreCanvasPixelsInALetterboxedWindow) {
    InputTranslator input;
    input.setViewport(Viewport(800, 600, 800, 600)); // scale 0.625, bars of 50 above and below
    SDL_Event e = mouseButton(SDL_MOUSEBUTTONDOWN, 400, 300);
    input.handle(e);
    EXPECT_EQ(input.takeFrame().pointer, (Vec2{640, 400}));
    input.handle(finger(SDL_FINGERDOWN, 1, 0.5f, 50.f / 600));
    EXPECT_EQ(input.takeFrame().pointer, (Vec2{640, 0}));
}

TEST(InputTranslator, OneFingerIsMouseButtonZero) {
    Translator t;
    t(finger(SDL_FINGERDOWN, 7, 0.25f, 0.5f));
    FrameInput f = t.input.takeFrame();
    EXPECT_TRUE(f.mouseDown && f.mouseHeld);
    EXPECT_EQ(f.pointer, (Vec2{320, 400}));
    EXPECT_TRUE(f.touches.empty());
    t(finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f));
    f = t.input.takeFrame();
    EXPECT_TRUE(f.mouseHeld);
    EXPECT_EQ(f.pointer, (Vec2{640, 400}));
    t(finger(SDL_FINGERUP, 7, 0.5f, 0.5f));
    f = t.input.takeFrame();
    EXPECT_TRUE(f.mouseUp && !f.mouseHeld);
}

TEST(InputTranslator, TwoFingersAreTouchesWithTheirMovementSinceThePreviousFrame) {
    Translator t;
    t(finger(SDL_FINGERDOWN, 1, 0.25f, 0.5f)); // (320, 400)
    FrameInput f = t.input.takeFrame();
    EXPECT_TRUE(f.mouseDown);
    t(finger(SDL_FINGERDOWN, 2, 0.75f, 0.5f)); // (960, 400)
    f = t.input.takeFrame();
    ASSERT_EQ(f.touches.size(), 2u);
    EXPECT_FALSE(f.mouseHeld); // the first finger no longer presses anything
    EXPECT_EQ(f.touches[0].deltaPosition, (Vec2{0, 0}));
    EXPECT_EQ(f.touches[1].deltaPosition, (Vec2{0, 0}));

    // Both move apart in two steps within one frame: the movement is their sum.
    t(finger(SDL_FINGERMOTION, 1, 0.20f, 0.5f));
    t(finger(SDL_FINGERMOTION, 1, 0.125f, 0.5f));
    t(finger(SDL_FINGERMOTION, 2, 0.875f, 0.5f));
    f = t.input.takeFrame();
    ASSERT_EQ(f.touches.size(), 2u);
    EXPECT_EQ(f.touches[0].position, (Vec2{160, 400}));
    EXPECT_NEAR(f.touches[0].deltaPosition.x, -160, 1e-3);
    EXPECT_NEAR(f.touches[1].deltaPosition.x, 160, 1e-3);
    f = t.input.takeFrame(); // still: no movement
    EXPECT_EQ(f.touches[0].deltaPosition, (Vec2{0, 0}));

    // Lifting one finger, then the other, clicks nothing and drags nothing.
    t(finger(SDL_FINGERUP, 2, 0.875f, 0.5f));
    f = t.input.takeFrame();
    EXPECT_TRUE(f.touches.empty());
    EXPECT_FALSE(f.mouseDown || f.mouseHeld || f.mouseUp);
    t(finger(SDL_FINGERMOTION, 1, 0.3f, 0.5f));
    t(finger(SDL_FINGERUP, 1, 0.3f, 0.5f));
    f = t.input.takeFrame();
    EXPECT_FALSE(f.mouseDown || f.mouseHeld || f.mouseUp);
    // The next single finger is a press again.
    t(finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f));
    EXPECT_TRUE(t.input.takeFrame().mouseDown);
}

TEST(InputTranslator, TwoFingersLandingInOneFramePressNothing) {
    Translator t;
    t(finger(SDL_FINGERDOWN, 1, 0.25f, 0.5f));
    t(finger(SDL_FINGERDOWN, 2, 0.75f, 0.5f));
    const FrameInput f = t.input.takeFrame();
    EXPECT_FALSE(f.mouseDown || f.mouseHeld || f.mouseUp);
    EXPECT_EQ(f.touches.size(), 2u);
}

TEST(InputTranslator, AFingerThatLandsAndMovesWithinAFrameReportsTheMovementFromWhereItLanded) {
    Translator t;
    t(finger(SDL_FINGERDOWN, 1, 0.25f, 0.5f));
    t(finger(SDL_FINGERDOWN, 2, 0.75f, 0.5f));
    t(finger(SDL_FINGERMOTION, 2, 0.8125f, 0.5f));
    const FrameInput f = t.input.takeFrame();
    ASSERT_EQ(f.touches.size(), 2u);
    EXPECT_NEAR(f.touches[1].deltaPosition.x, 80, 1e-3);
}

TEST(InputTranslator, WheelEscapeAndTheSystemBackKey) {
    Translator t;
    t(wheel(1));
    t(wheel(1));
    EXPECT_FLOAT_EQ(t.input.takeFrame().wheel, 2 * InputTranslator::wheelPerNotch);
    EXPECT_FLOAT_EQ(t.input.takeFrame().wheel, 0);
    t(wheel(-0.5f));
    EXPECT_FLOAT_EQ(t.input.takeFrame().wheel, -0.5f * InputTranslator::wheelPerNotch);

    t(key(SDL_KEYDOWN, SDLK_ESCAPE));
    EXPECT_TRUE(t.input.takeFrame().backHeld);
    EXPECT_TRUE(t.input.takeFrame().backHeld); // held until let go
    t(key(SDL_KEYUP, SDLK_ESCAPE));
    EXPECT_FALSE(t.input.takeFrame().backHeld);
    t(key(SDL_KEYDOWN, SDLK_AC_BACK));
    EXPECT_TRUE(t.input.takeFrame().backHeld);
    t(key(SDL_KEYUP, SDLK_AC_BACK));
    t(key(SDL_KEYDOWN, SDLK_a));
    EXPECT_FALSE(t.input.takeFrame().backHeld);
}

} // namespace
} // namespace pap
