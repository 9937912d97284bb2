#include "frontend/sdl/Renderer.h"

#include "frontend/sdl/AdOverlay.h"
#include "frontend/sdl/PictureTextures.h"
#include "frontend/sdl/SceneSnapshot.h"
#include "frontend/sdl/TextRenderer.h"
#include "platform/Engine.h"
#include "platform/Picture.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

namespace pap {

namespace {

constexpr int roundedSize = 96;   // pixels of the rounded square texture
constexpr int roundedCorner = 40; // its corner radius
constexpr float cornerUv = static_cast<float>(roundedCorner) / roundedSize;
constexpr float degrees = 3.14159265358979f / 180;

SDL_Color toSdl(Color c) {
    const auto byte = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

// A white square with rounded, smooth corners.
TextureHandle makeRounded(SDL_Renderer& renderer) {
    std::vector<Uint32> pixels(roundedSize * roundedSize);
    const float r = roundedCorner;
    for (int y = 0; y < roundedSize; ++y)
        for (int x = 0; x < roundedSize; ++x) {
            // Distance into the nearest corner's circle; inside the edges it is full.
            const float cx = std::clamp(x + 0.5f, r, roundedSize - r);
            const float cy = std::clamp(y + 0.5f, r, roundedSize - r);
            const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            const float coverage = std::clamp(r - d + 0.5f, 0.f, 1.f);
            const auto alpha = static_cast<Uint32>(std::lround(coverage * 255));
            pixels[static_cast<std::size_t>(y) * roundedSize + x] = (alpha << 24) | 0xFFFFFF;
        }
    TextureHandle texture(SDL_CreateTexture(&renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                            roundedSize, roundedSize));
    if (!texture) return nullptr;
    SDL_UpdateTexture(texture.get(), nullptr, pixels.data(), roundedSize * 4);
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
    return texture;
}

// A point of a shape drawn about centre, turned clockwise by angle degrees.
SDL_FPoint turned(Vec2 centre, float x, float y, float cosA, float sinA) {
    return {centre.x + x * cosA - y * sinA, centre.y + x * sinA + y * cosA};
}

} // namespace

Renderer::Renderer(SDL_Renderer& renderer, PictureTextures& pictures, TextRenderer& text)
    : renderer_(renderer), pictures_(pictures), text_(text), rounded_(makeRounded(renderer)) {}

void Renderer::draw(const SceneSnapshot& scene, const AdOverlay* overlay, const Viewport& viewport) {
    viewport_ = viewport;
    SDL_SetRenderDrawBlendMode(&renderer_, SDL_BLENDMODE_BLEND);
    SDL_RenderSetClipRect(&renderer_, nullptr);
    SDL_SetRenderDrawColor(&renderer_, barColour.r, barColour.g, barColour.b, 255);
    SDL_RenderClear(&renderer_);

    // Nothing of the scene spills into the bars beside the canvas.
    const Vec2 topLeft = toDrawable({0, 0});
    const Vec2 bottomRight = toDrawable(Engine::canvasSize);
    const SDL_Rect canvas{static_cast<int>(std::floor(topLeft.x)), static_cast<int>(std::floor(topLeft.y)),
                          static_cast<int>(std::ceil(bottomRight.x - std::floor(topLeft.x))),
                          static_cast<int>(std::ceil(bottomRight.y - std::floor(topLeft.y)))};
    SDL_RenderSetClipRect(&renderer_, &canvas);
    SDL_SetRenderDrawColor(&renderer_, canvasColour.r, canvasColour.g, canvasColour.b, 255);
    SDL_RenderFillRect(&renderer_, &canvas);

    for (const DrawItem& item : scene.items()) drawItem(item);

    SDL_RenderSetClipRect(&renderer_, nullptr);
    if (overlay) drawOverlay(*overlay);
    text_.endFrame();
}

void Renderer::present() {
    SDL_RenderPresent(&renderer_);
}

void Renderer::drawItem(const DrawItem& item) {
    switch (item.kind) {
    case DrawItem::Kind::Picture:
        return drawPicture(item);
    case DrawItem::Kind::Text:
        return drawText(item);
    case DrawItem::Kind::Effect:
        return drawEffect(item);
    }
}

void Renderer::drawPicture(const DrawItem& item) {
    const Vec2 centre = toDrawable(item.centre);
    const Vec2 full = item.size * scale();
    const float width = full.x * item.widthScale;
    if (width < 0.5f || full.y < 0.5f) return; // edge-on
    const Vec2 size{width, full.y};

    // Buttons get friendly round corners; panels gentler ones, and none when
    // they fill the canvas (a background).
    float radius = 0.14f * std::min(full.x, full.y);
    if (item.panel) {
        const bool background =
            item.size.x >= Engine::canvasSize.x - 1 || item.size.y >= Engine::canvasSize.y - 1;
        radius = background ? 0 : std::min(28 * scale(), 0.08f * std::min(full.x, full.y));
    }

    if (!item.picture) {
        tile(centre, size, radius, item.angle, toSdl(item.tint));
        return;
    }
    const PictureLook& look = item.picture->look();
    // The tint colours the picture itself; its background keeps its colour, so
    // a black tint leaves a black shape on the tile (the gallery's silhouettes).
    Color background = look.background;
    background.a *= item.tint.a;
    if (background.a > 0) tile(centre, size, radius, item.angle, toSdl(background));

    SDL_Texture* picture = pictures_.textureOf(look);
    if (!picture) return;
    int tw = 0, th = 0;
    SDL_QueryTexture(picture, nullptr, nullptr, &tw, &th);
    if (tw <= 0 || th <= 0) return;
    // An emoji sits inside the tile with a margin; an image file fills it.
    const float room = look.emoji.empty() ? 1.0f : 0.78f;
    const float fit = std::min(full.x * room / tw, full.y * room / th);
    texture(picture, centre, {tw * fit * item.widthScale, th * fit}, item.angle, toSdl(item.tint));
}

void Renderer::drawText(const DrawItem& item) {
    const int pixels = std::max(4, static_cast<int>(std::lround(item.textSize * scale())));
    const bool boxed = item.size.x > 1 && item.size.y > 1;
    const Vec2 box = item.size * scale();
    const TextRenderer::Text t = text_.render(*item.text, pixels, boxed ? static_cast<int>(box.x) : 0);
    if (!t.texture) return;
    // Text that does not fit its box is made smaller rather than cut.
    float fit = 1;
    if (boxed) fit = std::min({1.f, box.x / t.width, box.y * 1.25f / t.height});
    const Vec2 size{t.width * fit * item.widthScale, t.height * fit};
    if (size.x < 0.5f) return;
    texture(t.texture, toDrawable(item.centre), size, item.angle, toSdl(item.tint));
}

void Renderer::drawEffect(const DrawItem& item) {
    sprites_.clear();
    Particles::spritesOf(item.effect, sprites_);
    for (const ParticleSprite& s : sprites_) {
        const Vec2 centre = toDrawable(s.centre);
        const float size = s.size * scale();
        if (s.shape == ParticleSprite::Shape::Star)
            star(centre, size / 2, s.angle, toSdl(s.color));
        else
            paper(centre, {size * std::max(0.15f, s.squash), size * 0.6f}, s.angle, toSdl(s.color));
    }
}

void Renderer::drawOverlay(const AdOverlay& overlay) {
    if (overlay.bannerShown() && !overlay.interstitialShown()) {
        const Engine::Rect r = AdOverlay::bannerRect();
        tile(toDrawable(r.centre), r.size * scale(), 0, 0, {255, 255, 255, 245});
        tile(toDrawable({r.centre.x, r.centre.y - r.size.y / 2}), {r.size.x * scale(), 2 * scale()}, 0, 0,
             {196, 204, 222, 255});
        const float mid = r.centre.y;
        tile(toDrawable({60, mid}), Vec2{56, 32} * scale(), 8 * scale(), 0, {255, 193, 7, 255});
        label("Ad", {60, mid}, 24, {40, 40, 40, 255});
        emoji("🧸", {130, mid}, 52);
        label("Your advertisement could be here", {r.centre.x + 40, mid}, 30, {60, 66, 90, 255});
    }
    if (!overlay.interstitialShown()) return;

    // The interstitial covers the whole window, bars included.
    const Vec2 window = viewport_.drawableSize();
    tile(window * 0.5f, window, 0, 0, {38, 44, 66, 252});
    tile(toDrawable({640, 420}), Vec2{880, 560} * scale(), 40 * scale(), 0, {255, 255, 255, 255});
    emoji("🎁", {640, 320}, 210);
    label("Advertisement", {640, 510}, 60, {46, 52, 74, 255});
    label("A make-believe advertisement. Close it with the big cross to go on.", {640, 600}, 32,
          {90, 98, 124, 255}, 760);
    // The close control: large, round and high up, easy for a small finger.
    const Vec2 close = toDrawable(AdOverlay::closeCentre());
    const float radius = AdOverlay::closeRadius() * scale();
    tile(close, {2 * radius + 6 * scale(), 2 * radius + 6 * scale()}, radius + 3 * scale(), 0,
         {38, 44, 66, 255});
    tile(close, {2 * radius, 2 * radius}, radius, 0, {255, 255, 255, 255});
    cross(close, radius * 0.95f, radius * 0.22f, {46, 52, 74, 255});
}

// ---- Primitives ----

void Renderer::tile(Vec2 centre, Vec2 size, float radius, float angle, SDL_Color colour) {
    if (colour.a == 0 || size.x <= 0 || size.y <= 0) return;
    const float rx = std::min(radius, size.x / 2);
    const float ry = std::min(radius, size.y / 2);
    if ((rx < 0.5f || ry < 0.5f || !rounded_) && angle == 0) {
        SDL_SetRenderDrawColor(&renderer_, colour.r, colour.g, colour.b, colour.a);
        const SDL_FRect r{centre.x - size.x / 2, centre.y - size.y / 2, size.x, size.y};
        SDL_RenderFillRectF(&renderer_, &r);
        return;
    }
    // Nine parts of the rounded square: the corners keep their shape at any size.
    const float xs[4] = {-size.x / 2, -size.x / 2 + rx, size.x / 2 - rx, size.x / 2};
    const float ys[4] = {-size.y / 2, -size.y / 2 + ry, size.y / 2 - ry, size.y / 2};
    const float uv[4] = {0, cornerUv, 1 - cornerUv, 1};
    const float cosA = std::cos(angle * degrees), sinA = std::sin(angle * degrees);
    vertices_.clear();
    indices_.clear();
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i)
            vertices_.push_back({turned(centre, xs[i], ys[j], cosA, sinA), colour, {uv[i], uv[j]}});
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            const int a = j * 4 + i;
            indices_.insert(indices_.end(), {a, a + 1, a + 4, a + 1, a + 5, a + 4});
        }
    SDL_RenderGeometry(&renderer_, rounded_.get(), vertices_.data(), static_cast<int>(vertices_.size()),
                       indices_.data(), static_cast<int>(indices_.size()));
}

void Renderer::texture(SDL_Texture* tex, Vec2 centre, Vec2 size, float angle, SDL_Color colour) {
    SDL_SetTextureColorMod(tex, colour.r, colour.g, colour.b);
    SDL_SetTextureAlphaMod(tex, colour.a);
    const SDL_FRect dst{centre.x - size.x / 2, centre.y - size.y / 2, size.x, size.y};
    if (angle == 0)
        SDL_RenderCopyF(&renderer_, tex, nullptr, &dst);
    else
        SDL_RenderCopyExF(&renderer_, tex, nullptr, &dst, angle, nullptr, SDL_FLIP_NONE);
}

void Renderer::star(Vec2 centre, float radius, float angle, SDL_Color colour) {
    if (colour.a == 0 || radius < 0.5f) return;
    vertices_.clear();
    indices_.clear();
    vertices_.push_back({{centre.x, centre.y}, colour, {0, 0}});
    for (int i = 0; i < 10; ++i) {
        const float a = (angle + i * 36 - 90) * degrees;
        const float r = i % 2 ? radius * 0.45f : radius;
        vertices_.push_back({{centre.x + r * std::cos(a), centre.y + r * std::sin(a)}, colour, {0, 0}});
        indices_.insert(indices_.end(), {0, 1 + i, 1 + (i + 1) % 10});
    }
    SDL_RenderGeometry(&renderer_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()),
                       indices_.data(), static_cast<int>(indices_.size()));
}

void Renderer::paper(Vec2 centre, Vec2 size, float angle, SDL_Color colour) {
    const float cosA = std::cos(angle * degrees), sinA = std::sin(angle * degrees);
    vertices_.clear();
    for (auto [x, y] : {std::pair{-1.f, -1.f}, {1.f, -1.f}, {1.f, 1.f}, {-1.f, 1.f}})
        vertices_.push_back({turned(centre, x * size.x / 2, y * size.y / 2, cosA, sinA), colour, {0, 0}});
    const int quad[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(&renderer_, nullptr, vertices_.data(), 4, quad, 6);
}

void Renderer::cross(Vec2 centre, float size, float thickness, SDL_Color colour) {
    for (float angle : {45.f, -45.f}) paper(centre, {size, thickness}, angle, colour);
}

void Renderer::label(const std::string& text, Vec2 canvasCentre, float canvasSize, SDL_Color colour,
                     float wrap) {
    const int pixels = std::max(4, static_cast<int>(std::lround(canvasSize * scale())));
    const TextRenderer::Text t = text_.render(text, pixels, static_cast<int>(wrap * scale()));
    if (!t.texture) return;
    texture(t.texture, toDrawable(canvasCentre), {static_cast<float>(t.width), static_cast<float>(t.height)},
            0, colour);
}

void Renderer::emoji(const std::string& emoji, Vec2 canvasCentre, float canvasSize) {
    PictureLook look;
    look.emoji = emoji;
    SDL_Texture* tex = pictures_.textureOf(look);
    if (!tex) return;
    int tw = 0, th = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    const float fit = canvasSize * scale() / std::max(tw, th);
    texture(tex, toDrawable(canvasCentre), {tw * fit, th * fit}, 0, {255, 255, 255, 255});
}

RgbaImage Renderer::readPixels() {
    RgbaImage image;
    if (SDL_GetRendererOutputSize(&renderer_, &image.width, &image.height) != 0) return {};
    image.pixels.resize(static_cast<std::size_t>(image.width) * image.height * 4);
    if (SDL_RenderReadPixels(&renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, image.pixels.data(),
                             image.width * 4) != 0)
        return {};
    for (std::size_t i = 3; i < image.pixels.size(); i += 4)
        image.pixels[i] = 255; // a window has no see-through parts
    return image;
}

std::optional<std::string> Renderer::writePng(const std::filesystem::path& file) {
    RgbaImage image = readPixels();
    if (image.empty()) return std::string("screenshot: the frame cannot be read: ") + SDL_GetError();
    SurfaceHandle surface(SDL_CreateRGBSurfaceWithFormatFrom(image.pixels.data(), image.width, image.height,
                                                             32, image.width * 4, SDL_PIXELFORMAT_RGBA32));
    if (!surface) return std::string("screenshot: ") + SDL_GetError();
    if (IMG_SavePNG(surface.get(), file.c_str()) != 0)
        return "screenshot: " + file.string() + " cannot be written: " + IMG_GetError();
    return std::nullopt;
}

} // namespace pap
