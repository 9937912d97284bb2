#pragma once

#include "frontend/sdl/SdlHandles.h"
#include "media/RgbaImage.h"

#include <optional>
#include <string>

namespace pap {

// Picture files read and screenshots written through SDL2_image, which is
// loaded the first time one of them is needed. The game's own pictures are
// emoji: the library, with the JPEG, TIFF and WebP codecs it brings, would
// cost every start its loading time and most of a megabyte of memory.
class ImageCodecs {
public:
    ImageCodecs() = default;
    ~ImageCodecs();
    ImageCodecs(const ImageCodecs&) = delete;
    ImageCodecs& operator=(const ImageCodecs&) = delete;

    // The file decoded (PNG, JPEG, BMP, WebP and the rest SDL2_image reads), or
    // null with the reason in error.
    SurfaceHandle load(const std::string& file, std::string& error);
    // The file decoded into straight RGBA pixels, or nothing with the reason in error.
    std::optional<RgbaImage> loadRgba(const std::string& file, std::string& error);
    // Writes the surface as a PNG file; the reason when it cannot.
    std::optional<std::string> savePng(SDL_Surface& surface, const std::string& file);

    bool loaded() const { return library_ != nullptr; }

private:
    bool open(std::string& error);

    void* library_ = nullptr;
    SDL_Surface* (*load_)(const char*) = nullptr;
    int (*savePng_)(SDL_Surface*, const char*) = nullptr;
    void (*quit_)() = nullptr;
    std::string failure_; // why the library cannot be loaded, once known
};

} // namespace pap
