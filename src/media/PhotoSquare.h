#pragma once

#include "media/Resampler.h"
#include "media/RgbaImage.h"

#include <cstdint>

namespace pap {

// The square of a picture whose rows come one by one, top to bottom, as a
// decoder gives them: the centred square, area averaged to side x side, turned
// upright at the end. It holds the square's sums and one row, never the whole
// picture, so a large photo costs memory by its square.
class SquareBuilder {
public:
    // A picture of width x height, which must not be empty.
    SquareBuilder(int width, int height, int side);

    // Row y (width RGBA pixels); rows above or below the square are passed over.
    void addRow(int y, const std::uint8_t* rgba);
    // The square, turned as the EXIF orientation says.
    RgbaImage finish(int orientation) const;

private:
    // The centred square of a picture, reduced to side x side (a small one keeps its size).
    static Resampler forSquare(int width, int height, int side);

    Resampler resampler_;
};

// The square a photo shows on a card: the centred square of the decoded
// picture, reduced (or enlarged) to side x side by area averaging, then turned
// as its EXIF orientation (1 to 8) says. Cropping before turning gives the same
// square, since the centred square of a picture is the centred square of it
// turned, and turns only side x side pixels.
RgbaImage squarePhoto(const RgbaImage& decoded, int orientation, int side);

// A square picture turned or mirrored as the EXIF orientation says, so that it
// shows upright: 2 mirrors, 3 turns a half, 6 a quarter clockwise, 8 a quarter
// counter-clockwise, 5 and 7 mirror across a diagonal. 1 and any other value
// leave it as it is.
RgbaImage orientSquare(const RgbaImage& square, int orientation);

} // namespace pap
