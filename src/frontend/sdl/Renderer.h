#pragma once

#include "engine/SceneObject.h"
#include "frontend/sdl/ImageCodecs.h"
#include "frontend/sdl/SdlHandles.h"
#include "frontend/sdl/TileCache.h"
#include "frontend/sdl/Viewport.h"
#include "media/RgbaImage.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace pap {

class PictureCache;
class PictureImages;
class TextRenderer;
struct DrawItem;
struct DrawList;

// Rasterises a frame's draw list into the window, scaled from the canvas to the
// window's drawable pixels, and draws nothing of its own: pictures on rounded
// tiles of their background colour (a card turned by an angle drawn narrower
// about its centre line, never mirrored), tints (black makes a silhouette),
// tiles, text and particles. Each picture is composed once at the size it is
// shown and then copied, so a full board costs one copy per card.
class Renderer {
public:
    Renderer(SDL_Renderer& renderer, PictureImages& pictures, TextRenderer& text);

    void draw(const DrawList& list, const Viewport& viewport);
    void present();
    const TileCache& tiles() const { return tiles_; }
    // Drops every texture made so far (the renderer's device was lost); they are made again as needed.
    void forgetTextures();
    // Tiles of emoji and plain tiles drawn before (a start's first frame) are
    // copied from the cache rather than composed again; null for none.
    void setPictureCache(PictureCache* cache) { cache_ = cache; }

    // The frame last drawn (and not yet presented), in drawable pixels; empty when it cannot be read.
    RgbaImage readPixels();
    // The same as a PNG file; an error text when it cannot.
    std::optional<std::string> writePng(const std::filesystem::path& file);

    // Background colours: the bars beside the canvas and the canvas under the scene.
    static constexpr SDL_Color barColour{46, 52, 74, 255};
    static constexpr SDL_Color canvasColour{255, 248, 231, 255};

private:
    void giveBackFreed(std::size_t bytes);
    void drawItem(const DrawItem& item);
    void drawPicture(const DrawItem& item);
    void drawRect(const DrawItem& item);
    void drawText(const DrawItem& item);
    void drawParticle(const DrawItem& item);
    // The bars beside the canvas (and above and below it), in their colour.
    void fillBars();
    void clipToCanvas();
    // Cuts what follows to an item's clip rectangle within the canvas, or to the canvas.
    void clipTo(const std::optional<ScreenRect>& clip);

    // Primitives, in drawable pixels. A tile of size, narrowed to widthScale of its width.
    void tile(Vec2 centre, Vec2 size, float radius, float angle, Color colour, float widthScale = 1);
    void texture(SDL_Texture* texture, Vec2 centre, Vec2 size, float angle, SDL_Color colour);
    // The texture of a composed tile; from the picture cache when it may be kept there.
    SDL_Texture* composedTile(const std::string& key, bool keepable,
                              const std::function<RgbaImage()>& compose);
    void star(Vec2 centre, float radius, float angle, SDL_Color colour);
    void paper(Vec2 centre, Vec2 size, float angle, SDL_Color colour);
    void ring(Vec2 centre, Vec2 size, float radius, float width, SDL_Color colour);

    Vec2 toDrawable(Vec2 canvas) const { return viewport_.canvasToDrawable(canvas); }
    float scale() const { return viewport_.scale(); }

    SDL_Renderer& renderer_;
    PictureImages& pictures_;
    TextRenderer& text_;
    TileCache tiles_;
    PictureCache* cache_ = nullptr;
    static constexpr std::size_t giveBackAfterBytes = 1u << 20;
    std::size_t freedSinceGiven_ = 0;
    ImageCodecs files_; // for screenshots
    Viewport viewport_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    SDL_Rect canvas_{};              // the canvas in drawable pixels
    std::optional<ScreenRect> clip_; // the clip rectangle now set, in canvas pixels; none: the canvas
    // The pixel size of each object's picture in the previous frame and this one.
    std::unordered_map<ObjectId, std::pair<int, int>> sizesBefore_, sizesNow_;
};

} // namespace pap
