#pragma once

#include "platform/RgbaImage.h"

namespace pap {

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
