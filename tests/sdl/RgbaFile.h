#pragma once
// A picture file read back as RGBA pixels, for tests that look at what the
// build or the game wrote.

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <memory>

namespace pap::test {

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

// Null when the file cannot be read as a picture.
inline Surface loadRgba(const std::filesystem::path& file) {
    Surface loaded(IMG_Load(file.c_str()));
    if (!loaded) return nullptr;
    return Surface(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

} // namespace pap::test
