/*
 * One stateless deleter, overloaded on the pointer's type, serves a unique_ptr for each SDL type,
 * which calls it only when the pointer is not null. Handles must go before SDL or SDL_ttf shuts
 * down, and textures before their renderer, which frees them itself.
 */
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <memory>

namespace pap {

// Owning handles of SDL's resources: each frees its resource with SDL's own call.
struct SdlDeleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
    void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};

using WindowHandle = std::unique_ptr<SDL_Window, SdlDeleter>;
using RendererHandle = std::unique_ptr<SDL_Renderer, SdlDeleter>;
using TextureHandle = std::unique_ptr<SDL_Texture, SdlDeleter>;
using SurfaceHandle = std::unique_ptr<SDL_Surface, SdlDeleter>;
using FontHandle = std::unique_ptr<TTF_Font, SdlDeleter>;

} // namespace pap
