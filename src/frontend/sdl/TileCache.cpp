#include "frontend/sdl/TileCache.h"

#include <vector>

namespace pap {

TextureHandle TileCache::upload(SDL_Renderer& renderer, const RgbaImage& image) {
    if (image.empty()) return nullptr;
    // ARGB words: what a window surface holds, so copying onto it takes SDL's fast path.
    static thread_local std::vector<Uint32> argb; // kept: a fresh one costs its pages each time
    argb.resize(static_cast<std::size_t>(image.width) * image.height);
    for (std::size_t i = 0; i < argb.size(); ++i) {
        const std::uint8_t* p = &image.pixels[i * 4];
        argb[i] = (Uint32{p[3]} << 24) | (Uint32{p[0]} << 16) | (Uint32{p[1]} << 8) | p[2];
    }
    TextureHandle texture(SDL_CreateTexture(&renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                            image.width, image.height));
    if (!texture) return nullptr;
    SDL_UpdateTexture(texture.get(), nullptr, argb.data(), image.width * 4);
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
    return texture;
}

SDL_Texture* TileCache::get(const std::string& key, const std::function<RgbaImage()>& compose) {
    if (auto it = entries_.find(key); it != entries_.end()) {
        byAge_.splice(byAge_.begin(), byAge_, it->second.age);
        it->second.usedInFrame = frame_;
        return it->second.texture.get();
    }
    const RgbaImage image = compose();
    ++composed_;
    TextureHandle texture = upload(renderer_, image);
    if (!texture) return nullptr;
    byAge_.push_front(key);
    const std::size_t bytes = image.pixels.size();
    bytes_ += bytes;
    return entries_.emplace(key, Entry{std::move(texture), bytes, byAge_.begin(), frame_})
        .first->second.texture.get();
}

void TileCache::endFrame() {
    // What this frame drew stays, whatever the budget.
    while (bytes_ > budget_ && !byAge_.empty()) {
        auto it = entries_.find(byAge_.back());
        if (it->second.usedInFrame == frame_) break;
        bytes_ -= it->second.bytes;
        entries_.erase(it);
        byAge_.pop_back();
    }
    ++frame_;
}

void TileCache::clear() {
    entries_.clear();
    byAge_.clear();
    bytes_ = 0;
}

} // namespace pap
