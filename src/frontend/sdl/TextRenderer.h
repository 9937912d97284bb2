#pragma once

#include "frontend/sdl/SdlHandles.h"
#include "media/RgbaImage.h"

#include <filesystem>
#include <map>
#include <string>
#include <unordered_map>

namespace pap {

class PictureCache;

// Text in the game's font (Andika, made for beginning readers), drawn by
// SDL2_ttf into textures that are kept while they are in use. Text is drawn
// white and coloured when it is shown, so one texture serves every colour.
class TextRenderer {
public:
    // Throws std::runtime_error naming the file when the font cannot be opened.
    TextRenderer(SDL_Renderer& renderer, std::filesystem::path fontFile);

    struct Text {
        SDL_Texture* texture = nullptr; // null for empty text
        int width = 0;
        int height = 0;
    };
    // text at pixelSize, wrapped at wrapWidth pixels (0: never), lines centred.
    Text render(const std::string& text, int pixelSize, int wrapWidth);

    // Drops textures not used for a while; call once per drawn frame.
    void endFrame();
    std::size_t cachedCount() const { return cache_.size(); }
    // Drops every text texture (the renderer's device was lost).
    void clear() { cache_.clear(); }

    // The Andika font installed with the system; throws FontMissing without it.
    static std::filesystem::path defaultFontFile();

    // Text drawn before (a start's first frame) is copied from the cache rather
    // than drawn again; null for none.
    void setPictureCache(PictureCache* cache) { pictures_ = cache; }
    // What decides how text looks: the font file and the libraries that draw it.
    std::string identity() const;

private:
    TTF_Font* font(int pixelSize);
    SurfaceHandle draw(const std::string& text, int pixelSize, int wrapWidth);
    // The text's pixels as the textures hold them, from the picture cache when it has them.
    RgbaImage drawOrKept(const std::string& key, const std::string& text, int pixelSize, int wrapWidth);

    struct Entry {
        TextureHandle texture;
        int width = 0;
        int height = 0;
        std::uint64_t lastUsed = 0;
    };
    SDL_Renderer& renderer_;
    std::filesystem::path fontFile_;
    std::map<int, FontHandle> fonts_;
    std::unordered_map<std::string, Entry> cache_;
    std::uint64_t frame_ = 0;
    PictureCache* pictures_ = nullptr;
};

} // namespace pap
