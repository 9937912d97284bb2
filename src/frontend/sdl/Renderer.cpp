#include "frontend/sdl/Renderer.h"

#include "engine/DrawList.h"
#include "engine/Engine.h"
#include "engine/Picture.h"
#include "frontend/sdl/PictureCache.h"
#include "frontend/sdl/PictureImages.h"
#include "frontend/sdl/TextRenderer.h"
#include "frontend/sdl/TileComposer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <malloc.h>

namespace pap {

namespace {

constexpr float degrees = 3.14159265358979f / 180;
// The standard sizes of tiles drawn while their size changes: 8 % apart.
constexpr float sizeStep = 1.08f;
constexpr SDL_Color white{255, 255, 255, 255};

SDL_Color toSdl(Color c) {
    // Values outside 0 to 1 are clamped first, as they would wrap in a byte. 0.5 gives 127.5,
    // which rounds to 128.
    const auto byte = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

// A point of a shape drawn about centre, turned clockwise by angle degrees.
SDL_FPoint turned(Vec2 centre, float x, float y, float cosA, float sinA) {
    return {centre.x + x * cosA - y * sinA, centre.y + x * sinA + y * cosA};
}

} // namespace

// Tells composed tiles apart: what they show and at which size.
std::string tileKey(const std::string& look, Color background, Color tint, int w, int h, float radius,
                    float room) {
    const SDL_Color b = toSdl(background), t = toSdl(tint);
    char numbers[96];
    // Radius goes in as tenths and room as hundredths: 12.34 becomes 123 and 0.85 becomes 85, so
    // differences too small to see share a tile. The longest text is 66 characters, well within
    // the array.
    std::snprintf(numbers, sizeof numbers, "|%02x%02x%02x%02x|%02x%02x%02x%02x|%dx%d|%d|%d", b.r, b.g, b.b,
                  b.a, t.r, t.g, t.b, t.a, w, h, static_cast<int>(std::lround(radius * 10)),
                  static_cast<int>(std::lround(room * 100)));
    return look + numbers;
}

Renderer::Renderer(SDL_Renderer& renderer, PictureImages& pictures, TextRenderer& text)
    : renderer_(renderer), pictures_(pictures), text_(text), tiles_(renderer) {}

void Renderer::draw(const DrawList& list, const Viewport& viewport) {
    viewport_ = viewport;
    SDL_SetRenderDrawBlendMode(&renderer_, SDL_BLENDMODE_NONE);
    SDL_RenderSetClipRect(&renderer_, nullptr);
    const Vec2 topLeft = toDrawable({0, 0});
    const Vec2 bottomRight = toDrawable(viewport.canvasSize());
    canvas_ = {static_cast<int>(std::floor(topLeft.x)), static_cast<int>(std::floor(topLeft.y)),
               static_cast<int>(std::ceil(bottomRight.x - std::floor(topLeft.x))),
               static_cast<int>(std::ceil(bottomRight.y - std::floor(topLeft.y)))};
    fillBars();

    // Nothing spills into the bars beside the canvas, but what covers the window.
    clipToCanvas();
    SDL_SetRenderDrawColor(&renderer_, canvasColour.r, canvasColour.g, canvasColour.b, 255);
    SDL_RenderFillRect(&renderer_, &canvas_);

    clip_.reset();
    for (const DrawItem& item : list.items) drawItem(item);

    SDL_RenderSetClipRect(&renderer_, nullptr);
    const std::size_t keptBefore = tiles_.bytes() + pictures_.bytes();
    text_.endFrame();
    tiles_.endFrame();
    pictures_.endFrame();
    giveBackFreed(keptBefore - (tiles_.bytes() + pictures_.bytes()));
    std::swap(sizesBefore_, sizesNow_);
    sizesNow_.clear();
}

void Renderer::fillBars() {
    // Only what the canvas leaves of the window: each pixel is filled once, which
    // in software is most of what an empty frame costs.
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(&renderer_, &w, &h) != 0) w = h = 0;
    const SDL_Rect& c = canvas_;
    const SDL_Rect bars[] = {{0, 0, w, c.y},
                             {0, c.y + c.h, w, h - (c.y + c.h)},
                             {0, c.y, c.x, c.h},
                             {c.x + c.w, c.y, w - (c.x + c.w), c.h}};
    SDL_SetRenderDrawColor(&renderer_, barColour.r, barColour.g, barColour.b, 255);
    for (const SDL_Rect& bar : bars)
        if (bar.w > 0 && bar.h > 0) SDL_RenderFillRect(&renderer_, &bar);
}

void Renderer::clipToCanvas() {
    SDL_RenderSetClipRect(&renderer_, &canvas_);
}

// Pixels are large blocks, and the C library keeps what is freed for the
// program's next blocks rather than give it back: once the caches have let go of
// a few megabytes the freed memory goes back to the system, so that the
// window's memory stays within its budgets over an evening.
void Renderer::giveBackFreed(std::size_t bytes) {
    freedSinceGiven_ += bytes;
    if (freedSinceGiven_ < giveBackAfterBytes) return;
    freedSinceGiven_ = 0;
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

void Renderer::present() {
    SDL_RenderPresent(&renderer_);
}

// Drops tiles and texts but not the decoded pictures, so tiles can be composed again without
// decoding.
void Renderer::forgetTextures() {
    tiles_.clear();
    text_.clear();
}

void Renderer::clipTo(const std::optional<ScreenRect>& clip) {
    if (clip == clip_) return;
    clip_ = clip;
    if (!clip) return clipToCanvas();
    // The item's clip, within the canvas.
    const Vec2 a = toDrawable(clip->centre - clip->size * 0.5f),
               b = toDrawable(clip->centre + clip->size * 0.5f);
    const int left = std::max(canvas_.x, static_cast<int>(std::lround(a.x)));
    const int top = std::max(canvas_.y, static_cast<int>(std::lround(a.y)));
    const int right = std::min(canvas_.x + canvas_.w, static_cast<int>(std::lround(b.x)));
    const int bottom = std::min(canvas_.y + canvas_.h, static_cast<int>(std::lround(b.y)));
    // A clip wholly outside the canvas gives a right edge before the left one; the width is then 0
    // instead of negative. A clip from 100 to 150 on a canvas ending at 110 becomes 10 wide.
    const SDL_Rect r{left, top, std::max(0, right - left), std::max(0, bottom - top)};
    SDL_RenderSetClipRect(&renderer_, &r);
}

void Renderer::drawItem(const DrawItem& item) {
    clipTo(item.clip);
    switch (item.kind) {
    case DrawItem::Kind::Picture:
        return drawPicture(item);
    case DrawItem::Kind::Rect:
        return drawRect(item);
    case DrawItem::Kind::Text:
        return drawText(item);
    case DrawItem::Kind::Particle:
        return drawParticle(item);
    case DrawItem::Kind::Ring:
        return ring(toDrawable(item.centre), item.size * scale(), item.cornerRadius * scale(),
                    item.lineWidth * scale(), toSdl(item.tint));
    }
}

void Renderer::drawRect(const DrawItem& item) {
    if (!item.coversWindow) {
        tile(toDrawable(item.centre), item.size * scale(), item.cornerRadius * scale(), item.angle, item.tint,
             item.scaleX);
        return;
    }
    const Vec2 window = viewport_.drawableSize();
    // A cover for the whole window must reach the bars too, so the clip is lifted for this one
    // tile. Afterwards SDL's clip and clip_ are both set back to the canvas, so that the next item
    // with a clip of its own sets it again.
    SDL_RenderSetClipRect(&renderer_, nullptr);
    tile(window * 0.5f, window, 0, 0, item.tint);
    clipToCanvas();
    clip_.reset();
}

void Renderer::drawPicture(const DrawItem& item) {
    const Vec2 centre = toDrawable(item.centre);
    const Vec2 full = item.size * scale();
    if (full.x * item.scaleX < 0.5f || full.y < 0.5f || !item.picture) return; // edge-on, or nothing
    const float radius = item.cornerRadius * scale();

    const PictureLook& look = item.picture->look();
    // The tint colours the picture itself; its background keeps its colour, so
    // a black tint leaves a black shape on the tile (the gallery's silhouettes).
    Color background = look.background;
    background.a *= item.tint.a;
    const std::string lookKey = PictureImages::keyOf(look);
    // The picture is decoded only when a tile of it is composed: a tile kept
    // from an earlier start needs none.
    const RgbaImage* image = nullptr;
    bool decoded = false;
    const auto picture = [&] {
        // The flag is separate from the pointer because null is a valid answer; it keeps a picture
        // that cannot be drawn from being asked for again.
        if (!decoded) image = pictures_.imageOf(look), decoded = true;
        return image;
    };
    const auto backgroundOnly = [&] { tile(centre, full, radius, item.angle, background, item.scaleX); };
    if (lookKey.empty()) return backgroundOnly();
    // Photos and picture files are not kept: only the font's pictures are known to stay the same.
    const bool keepable = !look.emoji.empty();
    const float room = item.pictureScale;
    const int w = std::max(1, static_cast<int>(std::lround(full.x)));
    const int h = std::max(1, static_cast<int>(std::lround(full.y)));
    const auto compose = [&](int cw, int ch) {
        // The corner shrinks or grows with the tile: a radius of 12 on a tile 100 wide becomes
        // 12.12 at 101, so the stretched result keeps its shape.
        const float r = radius * cw / w;
        return composedTile(tileKey(lookKey, background, item.tint, cw, ch, r, room), keepable, [&] {
            return picture() ? TileComposer::compose({cw, ch, r, background, image, room, item.tint})
                             : RgbaImage{};
        });
    };
    // While its size changes from frame to frame (a zoom, a resize) a picture
    // is drawn from a tile of a nearby standard size, stretched; once its size
    // holds it gets its own, sharp one.
    // (The advertising overlay's parts, of no object, never change size.)
    bool changing = false;
    if (item.object != 0) {
        // Items with object 0 would all share one entry, so they stay out of the comparison.
        sizesNow_[item.object] = {w, h};
        const auto before = sizesBefore_.find(item.object);
        changing = before != sizesBefore_.end() && before->second != std::pair{w, h};
    }
    SDL_Texture* composed = nullptr;
    // If the exact size is already there it is used even while changing, as nothing has to be
    // composed for it.
    if (changing && !tiles_.has(tileKey(lookKey, background, item.tint, w, h, radius, room))) {
        // Rounds the width to the nearest power of 1.08. Widths 100 and 103 both go to 1.08 to the
        // 60th, about 101.3, so they share tiles 101 wide. The height is scaled by the same
        // factor, which makes 100 by 150 a tile of 101 by 152.
        const float standard =
            std::pow(sizeStep, std::round(std::log(static_cast<float>(w)) / std::log(sizeStep)));
        const float f = standard / w;
        composed = compose(std::max(1, static_cast<int>(std::lround(w * f))),
                           std::max(1, static_cast<int>(std::lround(h * f))));
    } else {
        composed = compose(w, h);
    }
    // Drawn at the wanted size, whatever size the tile was composed at. The tint is already in its
    // pixels, so it is drawn with white; the item's tint would colour it twice. scaleX narrows
    // only the drawing, so a picture being flipped keeps using one tile.
    if (composed)
        return texture(composed, centre, {w * item.scaleX, static_cast<float>(h)}, item.angle, white);
    if (!picture()) backgroundOnly(); // a picture that cannot be drawn shows its background
}

void Renderer::drawText(const DrawItem& item) {
    const int pixels = std::max(4, static_cast<int>(std::lround(item.fontSize * scale())));
    const bool boxed = item.boxed();
    const Vec2 box = item.size * scale();
    const TextRenderer::Text t = text_.render(item.text, pixels, static_cast<int>(item.wrapWidth * scale()));
    if (!t.texture) return;
    // Text that does not fit its box is made smaller rather than cut.
    float fit = 1;
    // The height may exceed the box by a quarter before the text shrinks. In a box of 100 by 20,
    // text of 80 by 24 stays as it is, as 25 / 24 is above 1, while text of 125 by 20 is drawn at
    // 0.8.
    if (boxed) fit = std::min({1.f, box.x / t.width, box.y * 1.25f / t.height});
    const Vec2 size{t.width * fit * item.scaleX, t.height * fit};
    if (size.x < 0.5f) return;
    texture(t.texture, toDrawable(item.centre), size, item.angle, toSdl(item.tint));
}

void Renderer::drawParticle(const DrawItem& item) {
    const Vec2 centre = toDrawable(item.centre);
    const SDL_Color colour = toSdl(item.tint);
    // For a star size.x is the full width, while star wants the radius; papers use both sides.
    if (item.shape == DrawItem::Shape::Star)
        star(centre, item.size.x * scale() / 2, item.angle, colour);
    else
        paper(centre, item.size * scale(), item.angle, colour);
}

// ---- Primitives ----

void Renderer::tile(Vec2 centre, Vec2 size, float radius, float angle, Color colour, float widthScale) {
    if (colour.a <= 0 || size.x * widthScale < 0.5f || size.y < 0.5f) return;
    // Square corners and no turn need no texture, so SDL fills the rectangle directly.
    if (radius < 0.5f && angle == 0) {
        const SDL_Color c = toSdl(colour);
        // An opaque fill needs no blending, which in software costs a lot on a whole canvas.
        SDL_SetRenderDrawBlendMode(&renderer_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(&renderer_, c.r, c.g, c.b, c.a);
        const float w = size.x * widthScale;
        const SDL_FRect r{centre.x - w / 2, centre.y - size.y / 2, w, size.y};
        SDL_RenderFillRectF(&renderer_, &r);
        return;
    }
    const int w = std::max(1, static_cast<int>(std::lround(size.x)));
    const int h = std::max(1, static_cast<int>(std::lround(size.y)));
    // The word "plain" cannot meet a picture's key, as those start with "emoji:", "file:" or
    // "photo:". The key holds the full width without widthScale, so a tile being flipped is
    // composed once.
    const std::string key = tileKey("plain", colour, Color::white(), w, h, radius, 1);
    SDL_Texture* composed = composedTile(key, true, [&] {
        return TileComposer::compose({w, h, radius, colour});
    });
    if (composed) texture(composed, centre, {w * widthScale, static_cast<float>(h)}, angle, white);
}

SDL_Texture* Renderer::composedTile(const std::string& key, bool keepable,
                                    const std::function<RgbaImage()>& compose) {
    // What goes into the cache is the result of textureWords, not the composed image, so a tile
    // found there skips both steps. Without a cache, or for a tile that must not be kept, the same
    // function runs directly.
    const auto words = [&] { return TileCache::textureWords(compose()); };
    return tiles_.get(key, [&] { return cache_ && keepable ? cache_->take(key, words) : words(); });
}

void Renderer::texture(SDL_Texture* tex, Vec2 centre, Vec2 size, float angle, SDL_Color colour) {
    // SDL stores both values in the texture, and textures are shared between items, so they are
    // set before each copy; otherwise the tint of the last item would stay.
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
    SDL_SetRenderDrawBlendMode(&renderer_, SDL_BLENDMODE_BLEND);
    vertices_.clear();
    indices_.clear();
    // The middle comes first as vertex 0, which all ten triangles share.
    vertices_.push_back({{centre.x, centre.y}, colour, {0, 0}});
    for (int i = 0; i < 10; ++i) {
        // The points are 36 degrees apart, and the -90 puts the first straight up, as y grows
        // downwards. Even points lie on the outer radius and odd ones at 0.45 of it, which makes
        // five tips.
        const float a = (angle + i * 36 - 90) * degrees;
        const float r = i % 2 ? radius * 0.45f : radius;
        vertices_.push_back({{centre.x + r * std::cos(a), centre.y + r * std::sin(a)}, colour, {0, 0}});
        // The remainder closes the star: the last triangle, at i = 9, joins vertices 0, 10 and 1.
        indices_.insert(indices_.end(), {0, 1 + i, 1 + (i + 1) % 10});
    }
    SDL_RenderGeometry(&renderer_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()),
                       indices_.data(), static_cast<int>(indices_.size()));
}

void Renderer::paper(Vec2 centre, Vec2 size, float angle, SDL_Color colour) {
    SDL_SetRenderDrawBlendMode(&renderer_, SDL_BLENDMODE_BLEND);
    const float cosA = std::cos(angle * degrees), sinA = std::sin(angle * degrees);
    vertices_.clear();
    for (auto [x, y] : {std::pair{-1.f, -1.f}, {1.f, -1.f}, {1.f, 1.f}, {-1.f, 1.f}})
        vertices_.push_back({turned(centre, x * size.x / 2, y * size.y / 2, cosA, sinA), colour, {0, 0}});
    // Two triangles that share the diagonal from corner 0 to corner 2.
    const int quad[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(&renderer_, nullptr, vertices_.data(), 4, quad, 6);
}

void Renderer::ring(Vec2 centre, Vec2 size, float radius, float width, SDL_Color colour) {
    // Besides skipping what cannot be seen, this makes half the shorter side at least as large as
    // width, which std::clamp below needs: its lower limit must not be above the upper one.
    if (colour.a == 0 || width < 0.5f || size.x < 2 * width || size.y < 2 * width) return;
    SDL_SetRenderDrawBlendMode(&renderer_, SDL_BLENDMODE_BLEND);
    // The outline as a strip between the outer edge and the inner one, round
    // at the corners, where both edges share the corner's centre.
    constexpr int stepsPerCorner = 8;
    // At least width, so the inner radius is never negative, and at most half the shorter side, so
    // the corners do not overlap. A size of 100 by 60 with radius 40 and width 4 gives 30 outside
    // and 26 inside.
    const float outer = std::clamp(radius, width, std::min(size.x, size.y) / 2);
    const float inner = outer - width;
    const Vec2 half = size * 0.5f - Vec2{outer, outer};
    // In the order the angle runs, with y downwards: bottom right for 0 to 90 degrees, then bottom
    // left, top left and top right.
    const Vec2 corners[4] = {{half.x, half.y}, {-half.x, half.y}, {-half.x, -half.y}, {half.x, -half.y}};
    vertices_.clear();
    indices_.clear();
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i <= stepsPerCorner; ++i) {
            const float a = (90.f * c + 90.f * i / stepsPerCorner) * degrees;
            const Vec2 at = centre + corners[c];
            const float dx = std::cos(a), dy = std::sin(a);
            vertices_.push_back({{at.x + outer * dx, at.y + outer * dy}, colour, {0, 0}});
            vertices_.push_back({{at.x + inner * dx, at.y + inner * dy}, colour, {0, 0}});
        }
    const int n = static_cast<int>(vertices_.size());
    for (int i = 0; i < n; i += 2) {
        // Vertices come in pairs, outer then inner: 4 corners of 9 steps make 72. Each pair is
        // joined to the next by two triangles, and the remainder joins the last pair, at 70, back
        // to 0. The straight sides are the joins between one corner's last pair and the next
        // corner's first.
        const int j = (i + 2) % n;
        indices_.insert(indices_.end(), {i, i + 1, j, i + 1, j + 1, j});
    }
    SDL_RenderGeometry(&renderer_, nullptr, vertices_.data(), n, indices_.data(),
                       static_cast<int>(indices_.size()));
}

// An empty image means that the size or the pixels could not be read. SDL does not promise the
// frame's contents once it has been presented, so a frame is read before present.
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
    // The surface does not copy the pixels but points into image, which therefore has to live
    // until the file is written. Being declared first, image is destroyed last.
    SurfaceHandle surface(SDL_CreateRGBSurfaceWithFormatFrom(image.pixels.data(), image.width, image.height,
                                                             32, image.width * 4, SDL_PIXELFORMAT_RGBA32));
    if (!surface) return std::string("screenshot: ") + SDL_GetError();
    if (auto error = files_.savePng(*surface, file.string()))
        return "screenshot: " + file.string() + " cannot be written: " + *error;
    return std::nullopt;
}

} // namespace pap
