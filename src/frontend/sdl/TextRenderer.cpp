/*
 * Turns strings into white textures and keeps them by size, wrap width and text. A request that
 * misses the texture cache goes through the picture cache, if one is set, or straight to SDL_ttf;
 * the pixels are then uploaded and the texture stored with the current frame number. Ending each
 * frame advances that number, which is the only clock by which old textures are dropped. A
 * returned texture is still owned here, so it must not be held across the end of a frame or a
 * clear.
 */
#include "frontend/sdl/TextRenderer.h"

#include "frontend/sdl/PictureCache.h"
#include "frontend/sdl/TileCache.h"
#include "platform/SystemFont.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace pap {

namespace {

constexpr std::size_t keepAtLeast = 128;    // textures kept whatever their age
constexpr std::uint64_t unusedFrames = 600; // drawn frames after which an unused one goes
constexpr std::size_t mostFontSizes = 24;

} // namespace

TextRenderer::TextRenderer(SDL_Renderer& renderer, std::filesystem::path fontFile)
    : renderer_(renderer), fontFile_(std::move(fontFile)) {
    if (!TTF_WasInit() && TTF_Init() != 0) throw std::runtime_error(std::string("text: ") + TTF_GetError());
    font(48); // fail now, not at the first label, when the font is missing
}

std::filesystem::path TextRenderer::defaultFontFile() {
    return textFont.file();
}

// The pointer is good only until the next call, which may empty the map and close every font.
// Sizes are clamped first, so 2 and 4 share one font.
TTF_Font* TextRenderer::font(int pixelSize) {
    pixelSize = std::clamp(pixelSize, 4, 1024);
    if (auto it = fonts_.find(pixelSize); it != fonts_.end()) return it->second.get();
    // Each size is a font of its own; after many resizes the old sizes go
    // (the texts already made stay).
    if (fonts_.size() >= mostFontSizes) fonts_.clear();
    FontHandle f(TTF_OpenFont(fontFile_.c_str(), pixelSize));
    if (!f)
        throw std::runtime_error("the game's font " + fontFile_.string() +
                                 " cannot be opened: " + TTF_GetError());
    TTF_SetFontHinting(f.get(), TTF_HINTING_LIGHT);
    TTF_SetFontWrappedAlign(f.get(), TTF_WRAPPED_ALIGN_CENTER);
    return fonts_.emplace(pixelSize, std::move(f)).first->second.get();
}

TextRenderer::Text TextRenderer::render(const std::string& text, int pixelSize, int wrapWidth) {
    if (text.empty()) return {};
    // The numbers come first, so a slash in the text cannot make two keys alike: "Hi" at 24
    // unwrapped is "24/0/Hi".
    const std::string key = std::to_string(pixelSize) + '/' + std::to_string(wrapWidth) + '/' + text;
    if (auto it = cache_.find(key); it != cache_.end()) {
        it->second.lastUsed = frame_;
        return {it->second.texture.get(), it->second.width, it->second.height};
    }
    const RgbaImage words = drawOrKept(key, text, pixelSize, wrapWidth);
    TextureHandle texture = TileCache::upload(renderer_, words);
    // Nothing is stored on failure, so the next request for this text tries again.
    if (!texture) return {};
    Entry entry{std::move(texture), words.width, words.height, frame_};
    // Taken before the entry is moved from; the move hands over ownership but leaves the texture's
    // address the same.
    const Text out{entry.texture.get(), entry.width, entry.height};
    cache_.emplace(key, std::move(entry));
    return out;
}

SurfaceHandle TextRenderer::draw(const std::string& text, int pixelSize, int wrapWidth) {
    TTF_Font* f = font(pixelSize);
    const SDL_Color white{255, 255, 255, 255};
    return SurfaceHandle(wrapWidth > 0 ? TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), white, wrapWidth)
                                       : TTF_RenderUTF8_Blended(f, text.c_str(), white));
}

namespace {

// The surface's pixels as ARGB words, row after row, as the textures hold them.
RgbaImage wordsOf(SDL_Surface& drawn) {
    SurfaceHandle converted;
    if (drawn.format->format != SDL_PIXELFORMAT_ARGB8888)
        converted.reset(SDL_ConvertSurfaceFormat(&drawn, SDL_PIXELFORMAT_ARGB8888, 0));
    const SDL_Surface& surface = converted ? *converted : drawn;
    // Still another format here means the conversion failed; an empty image is returned rather
    // than misread pixels.
    if (surface.format->format != SDL_PIXELFORMAT_ARGB8888) return {};
    RgbaImage words;
    words.width = surface.w;
    words.height = surface.h;
    words.pixels.resize(static_cast<std::size_t>(surface.w) * surface.h * 4);
    // Copied by rows because a surface's pitch may exceed its width times 4, while the image is
    // packed without padding.
    for (int y = 0; y < surface.h; ++y)
        std::memcpy(&words.pixels[static_cast<std::size_t>(y) * surface.w * 4],
                    static_cast<const std::uint8_t*>(surface.pixels) +
                        static_cast<std::ptrdiff_t>(y) * surface.pitch,
                    static_cast<std::size_t>(surface.w) * 4);
    return words;
}

} // namespace

RgbaImage TextRenderer::drawOrKept(const std::string& key, const std::string& text, int pixelSize,
                                   int wrapWidth) {
    const auto drawn = [&] {
        SurfaceHandle surface = draw(text, pixelSize, wrapWidth);
        return surface ? wordsOf(*surface) : RgbaImage{};
    };
    return pictures_ ? pictures_->take("text|" + key, drawn) : drawn();
}

std::string TextRenderer::identity() const {
    // This is the library loaded at run time, not the headers compiled against, so an upgraded one
    // changes the identity without a rebuild.
    const SDL_version* ttf = TTF_Linked_Version();
    int ftMajor = 0, ftMinor = 0, ftPatch = 0, hbMajor = 0, hbMinor = 0, hbPatch = 0;
    TTF_GetFreeTypeVersion(&ftMajor, &ftMinor, &ftPatch);
    TTF_GetHarfBuzzVersion(&hbMajor, &hbMinor, &hbPatch);
    const auto version = [](int a, int b, int c) {
        return std::to_string(a) + "." + std::to_string(b) + "." + std::to_string(c);
    };
    return PictureCache::fileIdentity(fontFile_) + " sdl_ttf " + version(ttf->major, ttf->minor, ttf->patch) +
           " freetype " + version(ftMajor, ftMinor, ftPatch) + " harfbuzz " +
           version(hbMajor, hbMinor, hbPatch);
}

void TextRenderer::endFrame() {
    ++frame_;
    if (cache_.size() <= keepAtLeast) return;
    // A text last used in frame 100 stays through 700 and goes at 701.
    std::erase_if(cache_, [this](const auto& item) { return item.second.lastUsed + unusedFrames < frame_; });
}

} // namespace pap
