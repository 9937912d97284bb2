/*
 * Runs picture files and PNG writing through three functions looked up in SDL2_image at run time.
 * load() and savePng() first pass through open(), which binds the functions once and remembers
 * either the library handle or the reason it failed. loadRgba() builds on load() and repacks the
 * decoded surface into tightly packed rows.
 */
#include "frontend/sdl/ImageCodecs.h"

#include <cstring>

namespace pap {

namespace {

constexpr const char* libraryFile = "libSDL2_image-2.0.so.0";

template <typename Function> bool find(void* library, const char* name, Function& out) {
    out = reinterpret_cast<Function>(SDL_LoadFunction(library, name));
    return out != nullptr;
}

} // namespace

ImageCodecs::~ImageCodecs() {
    if (!library_) return;
    // IMG_Quit is code inside the library, so it has to run before the unload that unmaps it.
    if (quit_) quit_();
    SDL_UnloadObject(library_);
}

bool ImageCodecs::open(std::string& error) {
    if (library_) return true;
    // A failed attempt is final for this object: later calls repeat the stored reason without
    // searching for the library again.
    if (!failure_.empty()) {
        error = failure_;
        return false;
    }
    void* library = SDL_LoadObject(libraryFile);
    if (library && find(library, "IMG_Load", load_) && find(library, "IMG_SavePNG", savePng_) &&
        find(library, "IMG_Quit", quit_)) {
        // Set only after all three lookups succeed, so a non-null library_ means that every
        // function pointer can be called.
        library_ = library;
        return true;
    }
    // The error text is copied before the unload below, since later SDL calls may replace it.
    failure_ = std::string("the image library cannot be loaded (") + SDL_GetError() +
               "; it comes with the package libsdl2-image-2.0-0)";
    if (library) SDL_UnloadObject(library);
    error = failure_;
    return false;
}

SurfaceHandle ImageCodecs::load(const std::string& file, std::string& error) {
    if (!open(error)) return nullptr;
    SurfaceHandle surface(load_(file.c_str()));
    if (!surface) error = SDL_GetError(); // SDL2_image reports through SDL's own error
    return surface;
}

std::optional<RgbaImage> ImageCodecs::loadRgba(const std::string& file, std::string& error) {
    SurfaceHandle loaded = load(file, error);
    if (!loaded) return std::nullopt;
    // RGBA32 means the bytes lie in the order R, G, B, A on either endianness.
    SurfaceHandle rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) {
        error = SDL_GetError();
        return std::nullopt;
    }
    RgbaImage image;
    image.width = rgba->w;
    image.height = rgba->h;
    image.pixels.resize(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
    // Rows go one by one because a surface's pitch may exceed its width times 4, while the image
    // has no padding: 3 pixels take 12 bytes.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(image.at(0, y), static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch,
                    static_cast<std::size_t>(rgba->w) * 4);
    return image;
}

std::optional<std::string> ImageCodecs::savePng(SDL_Surface& surface, const std::string& file) {
    std::string error;
    if (!open(error)) return error;
    if (savePng_(&surface, file.c_str()) != 0) return std::string(SDL_GetError());
    return std::nullopt;
}

} // namespace pap
