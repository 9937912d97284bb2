#pragma once

#include "media/RgbaImage.h"
#include "platform/Math.h"

namespace pap {

// Composes what a picture looks like at one size, in memory: a rounded tile of
// its background colour with the picture fitted on it (by the game's Resampler)
// and tinted. The pixels keep straight alpha, so edges blend without dark fringes.
class TileComposer {
public:
    struct Tile {
        int width = 0;
        int height = 0;
        float radius = 0; // corner radius in pixels
        Color background{0, 0, 0, 0};
        const RgbaImage* picture = nullptr;
        float room = 1;              // the part of the tile's smaller side the picture may take
        Color tint = Color::white(); // multiplies the picture, not the background
    };

    static RgbaImage compose(const Tile& tile);
};

} // namespace pap
