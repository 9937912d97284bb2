// The window's own keys under SDL's offscreen driver: Escape quits at its first
// press, however short; F11 shows the whole picture scaled to the screen.
#include "WindowSession.h"

#include "engine/Engine.h"

#include <gtest/gtest.h>

namespace pap::test {
namespace {

// Down and up, both before the next frame runs.
void tapKey(const GameWindow& window, SDL_Keycode sym, SDL_Scancode code) {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP})
        WindowHost::push(WindowHost::keyEvent(window.windowId(), type, sym, code));
}

TEST(WindowKeys, EscapeQuitsAtItsFirstPressEvenWhenLetGoWithinOneFrame) {
    struct Case {
        const char* what;
        bool onBoard;
    };
    for (const Case c : {Case{"on the main menu", false}, Case{"during a level", true}}) {
        SCOPED_TRACE(c.what);
        WindowSession w;
        if (c.onBoard) w.run("start 3");
        w.run("frames 30"); // a quiet game, as a player finds it
        ASSERT_FALSE(w.session->engine().quitRequested());
        tapKey(*w.window, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE); // down and up before the frame runs
        w.window->advanceFrame();
        EXPECT_TRUE(w.session->engine().quitRequested());
    }
}

void pushPad(SDL_GameControllerButton button) {
    for (Uint32 type : {SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLERBUTTONUP}) {
        SDL_Event e{};
        e.type = type;
        e.cbutton.which = 0;
        e.cbutton.button = static_cast<Uint8>(button);
        e.cbutton.state = type == SDL_CONTROLLERBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        WindowHost::push(e);
    }
}

TEST(WindowKeys, AGameControllersPadMovesARingDrawnOnTheFrameAndAPressesAndBQuits) {
    WindowSession w;
    w.run("frames 2");
    // The first press shows the ring on the sound switch, the next three move it
    // on past the players' choice to Play.
    for (int press = 0; press < 4; ++press) {
        pushPad(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
        w.window->advanceFrame();
    }
    ASSERT_EQ(w.state()["focus"], "Menu/MainMenu/Play");

    // The ring shows on the frame, around the button.
    const RgbaImage frame = w.window->readFrame();
    const DrawItem& ring = w.window->drawList().items.back();
    ASSERT_EQ(ring.kind, DrawItem::Kind::Ring);
    const Vec2 band{ring.centre.x, ring.centre.y - ring.size.y / 2 + ring.lineWidth / 2};
    EXPECT_TRUE(near(w.at(frame, band), rgbOf(ring.tint)));

    pushPad(SDL_CONTROLLER_BUTTON_A);
    w.window->advanceFrame();
    w.run("frames 1");
    EXPECT_TRUE(w.object("Menu/LevelSelect").activeInHierarchy());
    EXPECT_FALSE(w.session->engine().quitRequested());
    pushPad(SDL_CONTROLLER_BUTTON_B);
    w.window->advanceFrame();
    EXPECT_TRUE(w.session->engine().quitRequested());
}

TEST(WindowKeys, WithoutAnyControllerPluggedInTheWindowPlaysOnAndAStrayDeviceEventIsHarmless) {
    WindowSession w;
    w.window->startControllers();
    GameControllers controllers;
    EXPECT_EQ(controllers.count(), 0u);
    SDL_Event added{};
    added.type = SDL_CONTROLLERDEVICEADDED;
    added.cdevice.which = 7; // no such device
    EXPECT_TRUE(controllers.handle(added));
    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    removed.cdevice.which = 7;
    EXPECT_TRUE(controllers.handle(removed));
    EXPECT_EQ(controllers.count(), 0u);
    SDL_PushEvent(&added);
    w.run("frames 2");
    EXPECT_FALSE(w.session->engine().quitRequested());
}

// The canvas as the frame shows it: everything that is not the bars' colour.
struct CanvasOnScreen {
    int left = 0, right = 0, top = 0, bottom = 0;
};

CanvasOnScreen canvasIn(const RgbaImage& frame) {
    const Rgb bar{Renderer::barColour.r, Renderer::barColour.g, Renderer::barColour.b};
    CanvasOnScreen found{frame.width, -1, frame.height, -1};
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x)
            if (!near(pixel(frame, x, y), bar, 3)) {
                found.left = std::min(found.left, x);
                found.right = std::max(found.right, x);
                found.top = std::min(found.top, y);
                found.bottom = std::max(found.bottom, y);
            }
    return found;
}

TEST(WindowKeys, F11ShowsTheWholePictureScaledToTheScreenAndBack) {
    WindowSession w(1000, 700);
    SDL_Rect screen{};
    ASSERT_EQ(SDL_GetDisplayBounds(0, &screen), 0);
    const Vec2 windowed = w.window->viewport().windowSize();

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        tapKey(*w.window, SDLK_F11, SDL_SCANCODE_F11);
        w.window->advanceFrame();
        const Viewport& full = w.window->viewport();
        EXPECT_EQ(full.windowSize().x, screen.w);
        EXPECT_EQ(full.windowSize().y, screen.h);
        // The whole canvas, in the screen's proportions, as large as the screen allows, in its middle.
        const Vec2 canvas = full.canvasSize();
        EXPECT_EQ(canvas, canvasForScreen(static_cast<float>(screen.w), static_cast<float>(screen.h)));
        const float scale = std::min(screen.w / canvas.x, screen.h / canvas.y);
        EXPECT_FLOAT_EQ(full.scale(), scale * full.drawableSize().x / screen.w);
        const RgbaImage frame = w.window->readFrame();
        EXPECT_EQ(frame.width, static_cast<int>(full.drawableSize().x));
        const CanvasOnScreen c = canvasIn(frame);
        const Vec2 topLeft = full.canvasToDrawable({0, 0});
        const Vec2 bottomRight = full.canvasToDrawable(canvas);
        EXPECT_NEAR(c.left, topLeft.x, 2);
        EXPECT_NEAR(c.right, bottomRight.x - 1, 2);
        EXPECT_NEAR(c.top, topLeft.y, 2);
        EXPECT_NEAR(c.bottom, bottomRight.y - 1, 2);

        tapKey(*w.window, SDLK_F11, SDL_SCANCODE_F11);
        w.window->advanceFrame();
        EXPECT_EQ(w.window->viewport().windowSize().x, windowed.x);
        EXPECT_EQ(w.window->viewport().windowSize().y, windowed.y);
    }
}

} // namespace
} // namespace pap::test
