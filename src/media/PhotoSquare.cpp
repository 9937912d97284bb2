/*
 * Cuts the centred square out of a photo, reduces it and turns it upright. Rows pass through
 * SquareBuilder into its Resampler, which drops what lies outside the square; the turn comes last,
 * on the small result. squarePhoto runs that path over a picture already decoded. Each row must be
 * added once before finish.
 */
#include "media/PhotoSquare.h"

#include <algorithm>

namespace pap {

Resampler SquareBuilder::forSquare(int width, int height, int side) {
    const int crop = std::min(width, height);
    // A small photo keeps its own pixels: enlarging them would only blur.
    const int size = std::min(side, crop);
    // A 400 x 300 photo with side 256 gives left 50, top 0 and 300 x 300, made 256 x 256. An odd
    // remainder leaves the extra column or row at the right or bottom.
    return Resampler({(width - crop) / 2, (height - crop) / 2, crop, crop}, size, size);
}

SquareBuilder::SquareBuilder(int width, int height, int side) : resampler_(forSquare(width, height, side)) {}

void SquareBuilder::addRow(int y, const std::uint8_t* rgba) {
    resampler_.addRow(y, rgba);
}

RgbaImage SquareBuilder::finish(int orientation) const {
    return orientSquare(resampler_.finish(), orientation);
}

RgbaImage orientSquare(const RgbaImage& square, int orientation) {
    // The turns below stay inside the picture only when both sides are equal.
    if (orientation < 2 || orientation > 8 || square.width != square.height) return square;
    const int n = square.width, last = n - 1;
    RgbaImage out = square;
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            // The stored pixel that shows at (x, y) once the photo is upright.
            int sx = x, sy = y;
            switch (orientation) {
            case 2:
                sx = last - x;
                break;
            case 3:
                sx = last - x, sy = last - y;
                break;
            case 4:
                sy = last - y;
                break;
            case 5:
                sx = y, sy = x;
                break;
            case 6:
                // With n = 3, (2, 0) shows stored (0, 0): the top left goes to the top right.
                sx = y, sy = last - x;
                break;
            case 7:
                sx = last - y, sy = last - x;
                break;
            case 8:
                sx = last - y, sy = x;
                break;
            }
            std::copy_n(square.at(sx, sy), 4, out.at(x, y));
        }
    }
    return out;
}

RgbaImage squarePhoto(const RgbaImage& decoded, int orientation, int side) {
    if (decoded.empty() || side <= 0) return {};
    SquareBuilder builder(decoded.width, decoded.height, side);
    for (int y = 0; y < decoded.height; ++y) builder.addRow(y, decoded.at(0, y));
    return builder.finish(orientation);
}

} // namespace pap
