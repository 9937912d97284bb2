#pragma once

#include "frontend/sdl/SdlHandles.h"
#include "media/RgbaImage.h"

#include <cstdint>
#include <functional>
#include <list>
#include <string>
#include <unordered_map>

namespace pap {

// Textures of composed tiles, by what they show and their size in pixels, so
// that a card costs one plain copy a frame. The least recently used go once
// the textures hold more than their budget of bytes.
class TileCache {
public:
    // More than any one screen draws in a window of 1280 x 800 (a full board of
    // level 100, a gallery page with its large picture: some 4 MB); a frame
    // keeps every tile it draws whatever the budget. An evening's play stays
    // inside (bench/window/window_memory.cpp).
    static constexpr std::size_t budgetBytes = 9u << 19;

    explicit TileCache(SDL_Renderer& renderer, std::size_t budget = budgetBytes)
        : renderer_(renderer), budget_(budget) {}

    // The texture for key, made the first time from what words gives (pixels
    // in the texture's own order, see textureWords); null when it cannot be made.
    SDL_Texture* get(const std::string& key, const std::function<RgbaImage()>& words);

    bool has(const std::string& key) const { return entries_.contains(key); }
    // Frees the least recently used beyond the budget; call after each drawn frame.
    void endFrame();
    // Drops everything (the renderer lost its textures).
    void clear();

    std::size_t bytes() const { return bytes_; }
    std::size_t budget() const { return budget_; }
    std::size_t count() const { return entries_.size(); }
    std::uint64_t composed() const { return composed_; }

    // An image's pixels as the textures hold them: ARGB words, what a window
    // surface holds, so that copying onto it takes SDL's fast path. Kept in this
    // order (the picture cache keeps them so), a texture is made by a plain copy.
    static RgbaImage textureWords(const RgbaImage& image);
    // A texture of such words, with smooth scaling.
    static TextureHandle upload(SDL_Renderer& renderer, const RgbaImage& words);

private:
    struct Entry {
        TextureHandle texture;
        std::size_t bytes = 0;
        std::list<std::string>::iterator age;
        std::uint64_t usedInFrame = 0;
    };
    SDL_Renderer& renderer_;
    std::size_t budget_;
    std::size_t bytes_ = 0;
    std::list<std::string> byAge_; // most recently used first
    std::unordered_map<std::string, Entry> entries_;
    std::uint64_t composed_ = 0;
    std::uint64_t frame_ = 0;
};

} // namespace pap
