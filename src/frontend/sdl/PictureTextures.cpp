/*
 * Makes one SDL texture for each different look and gives out plain pointers to it. textureOf
 * builds the key, searches the map, and on a miss calls makeEmoji or makeImage, which log their
 * own failures. The map owns the textures, so callers must not destroy them, and the renderer,
 * emoji source and log are held by reference and must outlive this object.
 */
#include "frontend/sdl/PictureTextures.h"

#include "frontend/sdl/EmojiRasterizer.h"
#include "platform/Log.h"
#include "platform/Picture.h"

#include <SDL_image.h>

namespace pap {

namespace {

TextureHandle textureFromPixels(SDL_Renderer& renderer, const RgbaImage& image) {
    TextureHandle texture(SDL_CreateTexture(&renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                            image.width, image.height));
    if (!texture) return nullptr;
    // The last argument is the length of a row in bytes: the pixels are packed, four bytes each,
    // with no padding between rows.
    SDL_UpdateTexture(texture.get(), nullptr, image.pixels.data(), image.width * 4);
    return texture;
}

} // namespace

PictureTextures::PictureTextures(SDL_Renderer& renderer, const EmojiRasterizer& emoji, Log& log)
    : renderer_(renderer), emoji_(emoji), log_(log) {}

SDL_Texture* PictureTextures::textureOf(const PictureLook& look) {
    const bool isEmoji = !look.emoji.empty();
    if (!isEmoji && look.imageFile.empty()) return nullptr;
    const std::string key = isEmoji ? "emoji:" + look.emoji : "file:" + look.imageFile;
    if (auto it = textures_.find(key); it != textures_.end()) return it->second.get();

    // Counted before the attempt, so a look that fails counts once as well.
    ++made_;
    TextureHandle texture = isEmoji ? makeEmoji(look.emoji) : makeImage(look.imageFile);
    if (texture) {
        // Without blending, the see-through pixels around a picture would overwrite what is behind
        // it. Linear scaling smooths a texture drawn at another size than its own.
        SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
    }
    // An empty entry remembers a look that cannot be drawn, so it is reported once.
    return textures_.emplace(key, std::move(texture)).first->second.get();
}

TextureHandle PictureTextures::makeEmoji(const std::string& emoji) {
    const RgbaImage image = emoji_.render(emoji);
    if (image.empty()) {
        log_.write("picture \"" + emoji +
                   "\": the emoji font has no picture for it; only its background shows");
        return nullptr;
    }
    TextureHandle texture = textureFromPixels(renderer_, image);
    if (!texture) log_.write("picture \"" + emoji + "\": no texture for it: " + SDL_GetError());
    return texture;
}

TextureHandle PictureTextures::makeImage(const std::string& file) {
    // The surface is needed only until the texture is made from it, and its handle lets go of it
    // on each way out.
    SurfaceHandle surface(IMG_Load(file.c_str()));
    if (!surface) {
        log_.write("picture file " + file + " cannot be read: " + IMG_GetError() +
                   "; only its background shows");
        return nullptr;
    }
    TextureHandle texture(SDL_CreateTextureFromSurface(&renderer_, surface.get()));
    if (!texture) log_.write("picture file " + file + ": no texture for it: " + SDL_GetError());
    return texture;
}

} // namespace pap
