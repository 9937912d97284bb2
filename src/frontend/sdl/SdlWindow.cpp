#include "frontend/sdl/SdlWindow.h"

#include "frontend/sdl/SdlSystem.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#if __has_include(<sys/mman.h>)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace pap {

namespace {

#ifdef MADV_POPULATE_WRITE
constexpr bool canMakePages = true;
// The pages of the bytes from "from" made, present and writable, in one call; where the
// kernel cannot (before Linux 5.14), drawing faults them in as it goes.
void makePages(const std::uint8_t* from, std::size_t bytes) {
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(from) & ~(page - 1);
    const std::uintptr_t end = reinterpret_cast<std::uintptr_t>(from) + bytes;
    madvise(reinterpret_cast<void*>(start), end - start, MADV_POPULATE_WRITE);
}
#else
constexpr bool canMakePages = false;
void makePages(const std::uint8_t*, std::size_t) {}
#endif

} // namespace

SdlWindow::SdlWindow(const Setup& setup) {
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (setup.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (setup.hidden) flags |= SDL_WINDOW_HIDDEN;
    // On a screen smaller than the window asked for, the window fills what
    // the screen has room for; the canvas is fitted into it anyway. (A window
    // drawn off screen has no screen to fit.)
    int width = std::max(setup.width, 1), height = std::max(setup.height, 1);
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool onScreen = !driver || std::string_view(driver) != "offscreen";
    SDL_Rect room{};
    if (onScreen && SDL_GetDisplayUsableBounds(0, &room) == 0 && room.w > 0 && room.h > 0) {
        width = std::min(width, room.w);
        height = std::min(height, room.h);
    }
    window_.reset(SDL_CreateWindow(setup.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                   height, flags));
    if (!window_) throw NoDisplayError(SDL_GetError());
    SDL_SetWindowMinimumSize(window_.get(), 320, 200);
    windowedWidth_ = width;
    windowedHeight_ = height;
    // Drawing waits for the screen's refresh, so a turning card never tears.
    renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_PRESENTVSYNC));
    if (!renderer_) renderer_.reset(SDL_CreateRenderer(window_.get(), -1, 0));
    if (!renderer_) throw NoDisplayError(std::string("the window cannot be drawn in: ") + SDL_GetError());
    refreshViewport();
    makePixels();
}

void SdlWindow::makePixels() {
    // The software renderer draws into memory shared with the display that no
    // one has written to yet: the first frame would pay a page fault for each
    // of its pages (a few milliseconds for a window's two megabytes). The kernel
    // makes them all at once, for less, on another thread while the game loads
    // and its first frame is drawn.
    // (The software renderer draws into the window's surface: asking for it makes nothing new.)
    const SDL_Surface* surface = rendererName() == "software" ? SDL_GetWindowSurface(window_.get()) : nullptr;
    if (surface && surface->pixels && canMakePages) {
        const auto* from = static_cast<const std::uint8_t*>(surface->pixels);
        const std::size_t bytes =
            static_cast<std::size_t>(surface->pitch) * static_cast<std::size_t>(surface->h);
        pixelsMade_ = std::async(std::launch::async, makePages, from, bytes);
        return;
    }
    // Elsewhere they are faulted in now, while the window is unseen and the game may still load.
    SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
    SDL_RenderClear(renderer_.get());
}

void SdlWindow::pixelsMade() {
    // The pages are made before the window's pixels can move (a new size) or be shown.
    if (pixelsMade_.valid()) pixelsMade_.get();
}

std::string SdlWindow::rendererName() const {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_.get(), &info) != 0 || !info.name) return "unknown";
    return info.name;
}

bool SdlWindow::refreshViewport() {
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window_.get(), &ww, &wh);
    if (SDL_GetRendererOutputSize(renderer_.get(), &dw, &dh) != 0) {
        dw = ww;
        dh = wh;
    }
    const Viewport next(ww, wh, dw, dh);
    if (next == viewport_) return false;
    viewport_ = next;
    return true;
}

void SdlWindow::show() {
    pixelsMade();
    SDL_ShowWindow(window_.get());
    refreshViewport(); // a window manager may have placed it at another size
}

float SdlWindow::dotsPerInch() const {
    float diagonal = 0;
    const int display = SDL_GetWindowDisplayIndex(window_.get());
    if (display < 0 || SDL_GetDisplayDPI(display, &diagonal, nullptr, nullptr) != 0) return 0;
    return diagonal;
}

bool SdlWindow::fullscreen() const {
    return (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void SdlWindow::setFullscreen(bool on) {
    const bool was = fullscreen();
    if (on == was) return;
    pixelsMade();
    if (on) SDL_GetWindowSize(window_.get(), &windowedWidth_, &windowedHeight_);
    SDL_SetWindowFullscreen(window_.get(), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    // Back in a window, the window takes its own size again: without a window
    // manager that restores it, it would keep the screen's size, its bottom
    // under the desktop's panel and the picture cut off.
    if (!on && windowedWidth_ > 0 && windowedHeight_ > 0) {
        SDL_SetWindowSize(window_.get(), windowedWidth_, windowedHeight_);
        SDL_SetWindowPosition(window_.get(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    refreshViewport();
}

} // namespace pap
