#pragma once

#include "frontend/sdl/SdlHandles.h"
#include "frontend/sdl/Viewport.h"

#include <future>
#include <string>

namespace pap {

// The game's window and its renderer: resizable, high-density aware (drawing
// happens in drawable pixels), in a window or on the full screen.
class SdlWindow {
public:
    struct Setup {
        int width = 1280;
        int height = 800;
        bool fullscreen = false;
        std::string title = "Peek-a-Pair";
        bool hidden = false; // opened unseen, shown with show()
    };
    // Throws NoDisplayError when no window can be opened.
    explicit SdlWindow(const Setup& setup);

    SDL_Window& window() const { return *window_; }
    SDL_Renderer& renderer() const { return *renderer_; }
    Uint32 id() const { return SDL_GetWindowID(window_.get()); }
    // The renderer SDL chose ("opengl", "software", ...).
    std::string rendererName() const;

    const Viewport& viewport() const { return viewport_; }
    // Reads the window's sizes again; true when the mapping changed.
    bool refreshViewport();

    // The density of the screen the window is on, in pixels per inch; 0 when unknown.
    float dotsPerInch() const;

    bool fullscreen() const;
    void setFullscreen(bool on);
    void toggleFullscreen() { setFullscreen(!fullscreen()); }

    void show();
    void setIcon(SDL_Surface& icon) { SDL_SetWindowIcon(window_.get(), &icon); }

private:
    void makePixels();
    void pixelsMade();

    WindowHandle window_;
    RendererHandle renderer_;
    Viewport viewport_;
    std::future<void> pixelsMade_;               // the pages of the window's pixels, made on another thread
    int windowedWidth_ = 0, windowedHeight_ = 0; // the window's size when not on the full screen
};

} // namespace pap
