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
    touchPixels();
}

void SdlWindow::touchPixels() {
    // The software renderer draws into memory shared with the display that no
    // one has written to yet: the first frame would pay a page fault for each
    // of its pages (a few milliseconds for a window's two megabytes). Made and
    // cleared now, while the window is still unseen and the game may still be
    // loading, they cost the first frame nothing; nothing of it is shown.
    // (The software renderer draws into the window's surface: asking for it makes nothing new.)
    if (rendererName() == "software") populate(SDL_GetWindowSurface(window_.get()));
    SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
    SDL_RenderClear(renderer_.get());
}

void SdlWindow::populate(const SDL_Surface* pixels) {
#ifdef MADV_POPULATE_WRITE
    // All the pages in one call cost about half of what faulting them in one by one does.
    if (!pixels || !pixels->pixels) return;
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto from = reinterpret_cast<std::uintptr_t>(pixels->pixels) & ~(page - 1);
    const auto to = reinterpret_cast<std::uintptr_t>(pixels->pixels) +
                    static_cast<std::uintptr_t>(pixels->pitch) * static_cast<std::uintptr_t>(pixels->h);
    // Where the kernel cannot (before Linux 5.14), the clear after it faults them in.
    madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
#else
    (void)pixels;
#endif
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
