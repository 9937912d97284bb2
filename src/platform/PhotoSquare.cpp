/*
 * Cuts the centred square out of a picture, shrinks it and turns it upright. The weights for each
 * axis are worked out first; the reduction then runs across the lines into a float buffer and down
 * that buffer into bytes. Turning comes last, on the small square, where a quarter turn does not
 * change the width or height.
 */
#include "platform/PhotoSquare.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace pap {

namespace {

// Which source pixels, with what weight, make each destination pixel along one
// axis: the part of each source pixel that the destination pixel covers.
struct Taps {
    std::vector<int> first; // taps of pixel d: [first[d], first[d + 1])
    std::vector<int> source;
    std::vector<double> weight;
};

// Example: 5 source pixels onto 2 give a scale of 2.5. Pixel 0 covers 0 to 2.5 and takes sources
// 0, 1 and 2 with weights 0.4, 0.4 and 0.2; pixel 1 takes 2, 3 and 4 with 0.2, 0.4 and 0.4. Each
// pixel's weights add up to 1, up to rounding.
Taps areaTaps(int offset, int sourceLength, int length) {
    Taps taps;
    const double scale = static_cast<double>(sourceLength) / length;
    for (int d = 0; d < length; ++d) {
        taps.first.push_back(static_cast<int>(taps.source.size()));
        const double from = d * scale, to = (d + 1) * scale;
        // Rounding may push to a little past the end; the limit keeps the taps inside the source.
        const int last = std::min(sourceLength, static_cast<int>(std::ceil(to)));
        for (int s = static_cast<int>(from); s < last; ++s) {
            const double w = std::min<double>(s + 1, to) - std::max<double>(s, from);
            if (w <= 0) continue;
            taps.source.push_back(offset + s);
            taps.weight.push_back(w / scale);
        }
    }
    // One closing entry, so that first[d + 1] exists for the last pixel too.
    taps.first.push_back(static_cast<int>(taps.source.size()));
    return taps;
}

std::uint8_t toByte(double v) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

// The square of crop x crop at (left, top), area averaged to side x side, in
// premultiplied colour so that see-through pixels lend no colour.
RgbaImage reduce(const RgbaImage& src, int left, int top, int crop, int side) {
    const Taps across = areaTaps(left, crop, side);
    const Taps down = areaTaps(top, crop, side);
    std::vector<float> rows(static_cast<std::size_t>(side) * crop * 4, 0.0);
    for (int y = 0; y < crop; ++y) {
        const std::uint8_t* line = src.at(0, top + y);
        float* out = &rows[static_cast<std::size_t>(y) * side * 4];
        for (int x = 0; x < side; ++x, out += 4) {
            for (int k = across.first[x]; k < across.first[x + 1]; ++k) {
                const std::uint8_t* p = line + static_cast<std::size_t>(across.source[k]) * 4;
                // Colour is weighted by coverage and alpha. An opaque red and a clear blue pixel
                // at half weight each give red 127.5 and alpha 127.5; dividing by alpha below
                // brings back red 255 with alpha 128.
                const double w = across.weight[k] * p[3] / 255.0;
                out[0] += static_cast<float>(p[0] * w);
                out[1] += static_cast<float>(p[1] * w);
                out[2] += static_cast<float>(p[2] * w);
                out[3] += static_cast<float>(255.0 * w);
            }
        }
    }
    RgbaImage square;
    square.width = square.height = side;
    square.pixels.assign(static_cast<std::size_t>(side) * side * 4, 0);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            double sum[4] = {0, 0, 0, 0};
            for (int k = down.first[y]; k < down.first[y + 1]; ++k) {
                // The taps count lines of the whole picture, while rows starts at the crop's first
                // line, hence the - top.
                const float* p = &rows[(static_cast<std::size_t>(down.source[k] - top) * side + x) * 4];
                for (int c = 0; c < 4; ++c) sum[c] += p[c] * down.weight[k];
            }
            // A fully clear pixel stays zero, and the division below never meets a zero alpha.
            if (sum[3] <= 1e-9) continue;
            std::uint8_t* o = square.at(x, y);
            for (int c = 0; c < 3; ++c) o[c] = toByte(sum[c] * 255.0 / sum[3]);
            o[3] = toByte(sum[3]);
        }
    }
    return square;
}

} // namespace

RgbaImage orientSquare(const RgbaImage& square, int orientation) {
    if (orientation < 2 || orientation > 8 || square.width != square.height) return square;
    const int n = square.width, last = n - 1;
    RgbaImage out = square;
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            // The stored pixel that shows at (x, y) once the photo is upright.
            int sx = x, sy = y;
            // Example for 6 with n = 3: (2, 0) reads the stored (0, 0), so the top left corner
            // moves to the top right, a quarter clockwise.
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
    const int crop = std::min(decoded.width, decoded.height);
    // A small photo keeps its own pixels: enlarging them would only blur.
    const int size = std::min(side, crop);
    // A 1000 x 600 picture gives a crop of 600 at left 200, top 0.
    const int left = (decoded.width - crop) / 2, top = (decoded.height - crop) / 2;
    return orientSquare(reduce(decoded, left, top, crop, size), orientation);
}

} // namespace pap
