/*
 * Keeps textures by key within a byte budget. A miss in get makes the words, uploads them and puts
 * the key at the front of an age list; endFrame evicts from the back of that list. The map and the
 * list hold the same keys, and each entry keeps an iterator to its own list node, so both must
 * change together.
 */
#include "frontend/sdl/TileCache.h"

#include <cstring>

namespace pap {

RgbaImage TileCache::textureWords(const RgbaImage& image) {
    RgbaImage words;
    words.width = image.width;
    words.height = image.height;
    words.pixels.resize(image.pixels.size());
    for (std::size_t i = 0; i + 3 < image.pixels.size(); i += 4) {
        const std::uint8_t* p = &image.pixels[i];
        // Opaque red (255, 0, 0, 255) becomes 0xFFFF0000, whatever the machine's byte order.
        const Uint32 argb = (Uint32{p[3]} << 24) | (Uint32{p[0]} << 16) | (Uint32{p[1]} << 8) | p[2];
        std::memcpy(&words.pixels[i], &argb, 4);
    }
    return words;
}

TextureHandle TileCache::upload(SDL_Renderer& renderer, const RgbaImage& words) {
    if (words.empty()) return nullptr;
    TextureHandle texture(SDL_CreateTexture(&renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                            words.width, words.height));
    if (!texture) return nullptr;
    SDL_UpdateTexture(texture.get(), nullptr, words.pixels.data(), words.width * 4);
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
    return texture;
}

SDL_Texture* TileCache::get(const std::string& key, const std::function<RgbaImage()>& words) {
    if (auto it = entries_.find(key); it != entries_.end()) {
        // Splicing moves the node without invalidating the iterator stored in the entry.
        byAge_.splice(byAge_.begin(), byAge_, it->second.age);
        it->second.usedInFrame = frame_;
        return it->second.texture.get();
    }
    const RgbaImage image = words();
    ++composed_;
    TextureHandle texture = upload(renderer_, image);
    // A failure is not remembered, so the next call for this key composes again.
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
        // Ages run in order of use, so if the oldest was used this frame, the rest were too.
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
