#pragma once

// Drawing tests without a display: SDL's offscreen video driver and dummy audio
// driver, the real renderer over a scene built in code on the test world's engine.

#include "engine/Camera.h"
#include "engine/DrawListBuilder.h"
#include "engine/Picture.h"
#include "engine/UiButton.h"
#include "frontend/sdl/PictureImages.h"
#include "frontend/sdl/Renderer.h"
#include "frontend/sdl/SdlSystem.h"
#include "frontend/sdl/SdlWindow.h"
#include "frontend/sdl/TextRenderer.h"
#include "platform/linux/EmojiRasterizer.h"
#include "support/TestWorld.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace pap::test {

// Set before SDL starts: no display and no sound device are needed.
inline void useOffscreenDrivers() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

struct Rgb {
    int r = 0, g = 0, b = 0;
    friend bool operator==(Rgb, Rgb) = default;
};

inline Rgb pixel(const RgbaImage& image, int x, int y) {
    const std::uint8_t* p = image.at(x, y);
    return {p[0], p[1], p[2]};
}

inline bool near(Rgb a, Rgb b, int tolerance = 12) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

// How far a colour is from grey: 0 for black, white and greys.
inline int chroma(Rgb c) {
    return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b});
}

inline Rgb rgbOf(Color c) {
    return {static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)),
            static_cast<int>(std::lround(c.b * 255))};
}

inline PictureRef makePicture(const std::string& name, const std::string& emoji,
                              Color background = Color::white(), const std::string& imageFile = {}) {
    PictureLook look;
    look.emoji = emoji;
    look.imageFile = imageFile;
    look.background = background;
    return std::make_shared<Picture>(name, look);
}

struct OffscreenView {
    explicit OffscreenView(int width = 1280, int height = 800) {
        useOffscreenDrivers();
        system = std::make_unique<SdlSystem>();
        window = std::make_unique<SdlWindow>(SdlWindow::Setup{width, height, false, "test"});
        emoji = std::make_unique<EmojiRasterizer>(EmojiRasterizer::defaultFontFile());
        pictures = std::make_unique<PictureImages>(*emoji, world.log);
        text = std::make_unique<TextRenderer>(window->renderer(), TextRenderer::defaultFontFile());
        renderer = std::make_unique<Renderer>(window->renderer(), *pictures, *text);
        // The game's canvas takes the window's proportions, as the game window sets it.
        world.engine.setCanvasSize(window->viewport().canvasSize());
    }
    ~OffscreenView() {
        renderer.reset();
        text.reset();
        pictures.reset();
        window.reset();
    }

    // A main camera at the home position, as the game's scene has it.
    Camera& addCamera(float size = 5) {
        SceneObject& o = world.engine.createRoot("Main Camera");
        o.localPosition = {0, 0, -10};
        Camera& c = o.addComponent<Camera>();
        c.orthographicSize = size;
        return c;
    }

    SceneObject& addCard(SceneObject& board, const std::string& name, Vec3 at, PictureRef picture,
                         float size = 1.6f) {
        SceneObject& card = board.addChild(name);
        card.localPosition = at;
        card.size = {size, size};
        card.addComponent<UiButton>().image.picture = std::move(picture);
        return card;
    }

    // The frame as the window would show it after the engine's next frame, with
    // an overlay layer other than the world's own above it if given.
    RgbaImage draw(const OverlayLayer* overlay = nullptr) {
        builder.build(world.engine, snapshot);
        if (overlay) overlay->draw(snapshot, world.engine.canvasSize());
        renderer->draw(snapshot, window->viewport());
        RgbaImage image = renderer->readPixels();
        renderer->present();
        return image;
    }

    TestWorld world;
    std::unique_ptr<SdlSystem> system;
    std::unique_ptr<SdlWindow> window;
    std::unique_ptr<EmojiRasterizer> emoji;
    std::unique_ptr<PictureImages> pictures;
    std::unique_ptr<TextRenderer> text;
    std::unique_ptr<Renderer> renderer;
    DrawListBuilder builder;
    DrawList snapshot;
};

// A world point as a canvas pixel under a camera at (0, 0) of the given size.
inline Vec2 canvasOf(Vec3 world, float cameraSize = 5) {
    const float upp = 2 * cameraSize / 800;
    return {640 + world.x / upp, 400 - world.y / upp};
}

} // namespace pap::test
