#pragma once

#include "frontend/sdl/SdlHandles.h"

#include <string>
#include <unordered_map>
#include <unordered_set>

namespace pap {

class EmojiRasterizer;
class Log;
struct PictureLook;

// The texture of each picture's look, made the first time the picture is drawn
// and kept: an emoji from the colour emoji font, or an image file. Pictures
// with the same look share one texture, so a reload of the scene makes none anew.
class PictureTextures {
  public:
    PictureTextures(SDL_Renderer& renderer, const EmojiRasterizer& emoji, Log& log);

    // Null when the look shows nothing but its background (no emoji, no file,
    // or one that cannot be drawn: that is logged once per look).
    SDL_Texture* textureOf(const PictureLook& look);

    std::size_t textureCount() const { return textures_.size(); }
    // Textures made so far, including the looks that turned out empty.
    std::size_t made() const { return made_; }

  private:
    TextureHandle makeEmoji(const std::string& emoji);
    TextureHandle makeImage(const std::string& file);

    SDL_Renderer& renderer_;
    const EmojiRasterizer& emoji_;
    Log& log_;
    std::unordered_map<std::string, TextureHandle> textures_;
    std::size_t made_ = 0;
};

} // namespace pap
