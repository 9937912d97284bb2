#pragma once

#include "engine/Picture.h"
#include "engine/SceneObject.h"
#include "platform/Math.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pap {

// One thing on screen, placed on the canvas (pixels, origin top left, y down).
// Plain data: any frontend draws it as it stands, each item about its centre,
// drawnSize() wide and high, turned clockwise by angle:
// - Picture: a tile of the picture's background colour (its alpha times the
//   tint's) with round corners, and the picture on it, centred, pictureScale of
//   the tile's smaller side, multiplied by the tint (black: a silhouette).
// - Rect: a tile of the tint's colour with round corners.
// - Text: the label in the game's font, in the tint's colour; scaleX narrows it.
// - Particle: a five-pointed star size.x across, or a paper of size.
// - Ring: the outline of a tile, lineWidth thick, in the tint's colour (the
//   keys' focus), drawn inside its size.
// Everything is clipped to the canvas but a Rect that covers the window, and an
// item with a clip rectangle (the world below the bar of controls) to that too.
struct DrawItem {
    enum class Kind : std::uint8_t {
        Picture,  // a picture on a tile of its background colour
        Rect,     // a tile of the tint's colour
        Text,     // a label in the game's font
        Particle, // one star or paper of a particle effect
        Ring,     // the outline of a tile
    };
    enum class Shape : std::uint8_t { Star, Paper };

    Kind kind = Kind::Rect;
    ObjectId object = 0; // the scene object it shows; 0 for an overlay layer's parts
    Vec2 centre;
    // The object's rectangle on the canvas, as hit testing has it; a card turned
    // about its vertical axis is drawn scaleX as wide, about its centre line.
    Vec2 size;
    float turn = 0;   // degrees about the vertical axis
    float scaleX = 1; // |cos turn|
    float angle = 0;  // degrees, clockwise on screen
    Color tint;       // RGBA in 0 to 1; white shows a picture in its own colours
    // Picture, Rect and Ring: the tile's round corners, in canvas pixels.
    float cornerRadius = 0;
    // Picture: the picture (its name and look); valid until the scene changes.
    const Picture* picture = nullptr;
    // Picture: how much of the tile the picture takes (an emoji sits with a margin).
    float pictureScale = 1;
    // Text: the label, its font size in canvas pixels, the width it wraps at (0:
    // never); a label with a box (size above 1 by 1) is made smaller to fit it.
    std::string text;
    float fontSize = 0;
    float wrapWidth = 0;
    // Particle: what it is.
    Shape shape = Shape::Star;
    // Rect: fills the whole window, the bars beside the canvas too (a covering advertisement).
    bool coversWindow = false;
    // Ring: the outline's thickness, in canvas pixels.
    float lineWidth = 0;
    // Nothing of the item shows outside this canvas rectangle; none: the canvas.
    std::optional<ScreenRect> clip;

    Vec2 drawnSize() const { return {size.x * scaleX, size.y}; }
    // The picture's name, the key of a frontend's picture atlas; empty for none.
    std::string_view pictureName() const {
        return picture ? std::string_view(picture->name()) : std::string_view();
    }
    bool boxed() const { return size.x > 1 && size.y > 1; }
};

// What is on screen in one frame, in drawing order: the objects in world space
// through the main camera, then those in screen space, then the overlay layers
// (the advertising network's). The same projection places what is drawn and what is clicked.
struct DrawList {
    std::vector<DrawItem> items;
    // Something moves by itself (a playing effect, a rocking animation): the
    // next frame will differ though nothing else happens.
    bool animating = false;
    // Changes whenever something drawn would look different.
    std::uint64_t signature = 0;

    void clear() {
        items.clear();
        animating = false;
        signature = 0;
    }
    DrawItem& add(DrawItem::Kind kind) {
        items.emplace_back();
        items.back().kind = kind;
        return items.back();
    }
};

} // namespace pap
