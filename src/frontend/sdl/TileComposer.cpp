/*
 * Builds a tile's pixels in memory: compose fills the background, cuts the corners through the
 * alpha channel, then shrinks or enlarges the picture with resample and blends it on top, pixel by
 * pixel. Resampling works on each axis separately, from lists of weighted source pixels worked out
 * beforehand. Its float buffers belong to the calling thread and keep their memory between calls
 * until releaseScratch runs on that same thread.
 */
#include "frontend/sdl/TileComposer.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace pap {

namespace {

// Clamps first, so values out of range cannot wrap; 0.5 gives 127.5, which rounds to 128.
std::uint8_t toByte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255));
}

// How much of the pixel at (x, y) lies inside a rounded rectangle of w x h.
float roundedCoverage(int x, int y, int w, int h, float r) {
    if (r <= 0) return 1;
    const float px = x + 0.5f, py = y + 0.5f;
    // The nearest point of the rectangle shrunk by r on each side; the distance to it decides the
    // coverage, fading over one pixel. With r = 8, pixel (0, 0) is 10.6 away and gets 0, while a
    // pixel halfway along an edge is 7.5 away and gets 1. The radius must not exceed half of
    // either side, or the clamp's bounds cross; compose sees to that.
    const float cx = std::clamp(px, r, w - r);
    const float cy = std::clamp(py, r, h - r);
    const float d = std::hypot(px - cx, py - cy);
    return std::clamp(r - d + 0.5f, 0.f, 1.f);
}

// Which source pixels make one destination pixel along one axis, and how much
// each counts: the pixels it covers when reducing (area averaging), the two
// nearest when enlarging (linear). Flat: taps [first[d], first[d + 1]).
struct Taps {
    std::vector<int> first;
    std::vector<int> source;
    std::vector<float> weight;
};
// The weights of each destination pixel add up to 1. Reducing 5 pixels to 2 gives a scale of 2.5:
// the first takes sources 0, 1 and 2 with weights 0.4, 0.4 and 0.2, the second takes 2, 3 and 4
// with 0.2, 0.4 and 0.4. Both lengths must be above zero.
Taps tapsFor(int sourceLength, int length) {
    Taps taps;
    taps.first.reserve(static_cast<std::size_t>(length) + 1);
    const double scale = static_cast<double>(sourceLength) / length;
    const auto add = [&](int s, double w) {
        taps.source.push_back(s);
        taps.weight.push_back(static_cast<float>(w));
    };
    for (int d = 0; d < length; ++d) {
        taps.first.push_back(static_cast<int>(taps.source.size()));
        if (scale >= 1) {
            const double from = d * scale, to = (d + 1) * scale;
            for (int s = static_cast<int>(from); s < std::min(sourceLength, static_cast<int>(std::ceil(to)));
                 ++s) {
                const double w = std::min<double>(s + 1, to) - std::max<double>(s, from);
                if (w > 0) add(s, w / scale);
            }
        } else {
            // Pixel centres are lined up, and places beyond the ends are held at the edge. From 2
            // pixels to 4, destination 1 falls at 0.25 and takes 0.75 of source 0 and 0.25 of
            // source 1.
            const double at = std::clamp((d + 0.5) * scale - 0.5, 0.0, sourceLength - 1.0);
            const int s0 = static_cast<int>(at), s1 = std::min(s0 + 1, sourceLength - 1);
            add(s0, 1 - (at - s0));
            if (s1 != s0) add(s1, at - s0);
        }
    }
    // The closing offset, so that first[d + 1] also exists for the last pixel.
    taps.first.push_back(static_cast<int>(taps.source.size()));
    return taps;
}

// Expects a value that is not negative; the upper limit catches float error from dividing by
// alpha.
std::uint8_t roundByte(float v) {
    return static_cast<std::uint8_t>(std::min(255.f, v) + 0.5f);
}

// The resampler's scratch, kept from call to call while tiles are being made.
struct Scratch {
    std::vector<float> premultiplied, rows;
};
// One set per thread, so threads can resample at the same time without locking.
thread_local Scratch scratch;

} // namespace

void TileComposer::releaseScratch() {
    // Replacing the vectors gives their memory back, which clearing them would not.
    scratch = {};
}

RgbaImage TileComposer::resample(const RgbaImage& src, int width, int height) {
    RgbaImage out;
    out.width = width;
    out.height = height;
    // Zeroed, so an empty source gives a fully transparent picture, and so do the pixels skipped
    // at the end.
    out.pixels.assign(static_cast<std::size_t>(std::max(width, 0)) * std::max(height, 0) * 4, 0);
    if (src.empty() || width <= 0 || height <= 0) return out;
    // In premultiplied colour, so that see-through pixels lend no colour; the
    // two axes one after the other.
    std::vector<float>& premultiplied = scratch.premultiplied;
    std::vector<float>& rows = scratch.rows;
    premultiplied.resize(static_cast<std::size_t>(src.width) * src.height * 4);
    for (std::size_t i = 0; i < premultiplied.size(); i += 4) {
        // Alpha becomes 0 to 1 while colours stay on the 0 to 255 scale, so the final division by
        // alpha yields byte values directly.
        const float a = src.pixels[i + 3] * (1 / 255.f);
        premultiplied[i] = src.pixels[i] * a;
        premultiplied[i + 1] = src.pixels[i + 1] * a;
        premultiplied[i + 2] = src.pixels[i + 2] * a;
        premultiplied[i + 3] = a;
    }
    const Taps across = tapsFor(src.width, width);
    const Taps down = tapsFor(src.height, height);
    // The half-way picture: already the new width, still the old height.
    rows.resize(static_cast<std::size_t>(width) * src.height * 4);
    for (int y = 0; y < src.height; ++y) {
        const float* line = &premultiplied[static_cast<std::size_t>(y) * src.width * 4];
        float* o = &rows[static_cast<std::size_t>(y) * width * 4];
        for (int x = 0; x < width; ++x, o += 4) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int k = across.first[x]; k < across.first[x + 1]; ++k) {
                const float* p = line + across.source[k] * 4;
                const float w = across.weight[k];
                r += p[0] * w;
                g += p[1] * w;
                b += p[2] * w;
                a += p[3] * w;
            }
            o[0] = r;
            o[1] = g;
            o[2] = b;
            o[3] = a;
        }
    }
    for (int y = 0; y < height; ++y) {
        std::uint8_t* o = out.at(0, y);
        for (int x = 0; x < width; ++x, o += 4) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int k = down.first[y]; k < down.first[y + 1]; ++k) {
                const float* p = &rows[(static_cast<std::size_t>(down.source[k]) * width + x) * 4];
                const float w = down.weight[k];
                r += p[0] * w;
                g += p[1] * w;
                b += p[2] * w;
                a += p[3] * w;
            }
            // Avoids dividing by an alpha of zero; the pixel stays transparent black.
            if (a <= 1e-6f) continue;
            const float unmultiply = 1 / a;
            o[0] = roundByte(r * unmultiply);
            o[1] = roundByte(g * unmultiply);
            o[2] = roundByte(b * unmultiply);
            o[3] = roundByte(a * 255);
        }
    }
    return out;
}

RgbaImage TileComposer::compose(const Tile& t) {
    RgbaImage out;
    out.width = std::max(t.width, 1);
    out.height = std::max(t.height, 1);
    out.pixels.resize(static_cast<std::size_t>(out.width) * out.height * 4);
    // At most half of each side: a 40 x 20 tile asking for 30 gets 10.
    const float radius = std::min({t.radius, out.width / 2.f, out.height / 2.f});
    const std::uint8_t bg[4] = {toByte(t.background.r), toByte(t.background.g), toByte(t.background.b),
                                toByte(t.background.a)};
    for (std::size_t i = 0; i < out.pixels.size(); i += 4) std::copy(bg, bg + 4, &out.pixels[i]);
    // Only the corners are cut: the band of rows and columns within the radius.
    const int band = static_cast<int>(std::ceil(radius));
    for (int y = 0; y < out.height; ++y) {
        if (y >= band && y < out.height - band) continue;
        for (int x = 0; x < out.width; ++x) {
            if (x >= band && x < out.width - band) continue;
            out.at(x, y)[3] = toByte(t.background.a * roundedCoverage(x, y, out.width, out.height, radius));
        }
    }
    if (!t.picture || t.picture->empty()) return out;

    // The picture, fitted into its room with its proportions kept, centred.
    const float fit =
        std::min(out.width * t.room / t.picture->width, out.height * t.room / t.picture->height);
    // Never less than one pixel, so a very long, thin picture does not vanish. A 400 x 100 picture
    // in a 100 x 100 tile with room 0.8 has a fit of 0.2 and becomes 80 x 20, placed at (10, 40).
    const int pw = std::max(1, static_cast<int>(std::lround(t.picture->width * fit)));
    const int ph = std::max(1, static_cast<int>(std::lround(t.picture->height * fit)));
    const RgbaImage picture = resample(*t.picture, pw, ph);
    const int ox = (out.width - pw) / 2, oy = (out.height - ph) / 2;
    const int tint[4] = {toByte(t.tint.r), toByte(t.tint.g), toByte(t.tint.b), toByte(t.tint.a)};
    // With a room above 1 the offsets can be negative; the loops then start inside the picture and
    // crop it to the tile.
    for (int y = std::max(0, -oy); y < ph && oy + y < out.height; ++y) {
        for (int x = std::max(0, -ox); x < pw && ox + x < out.width; ++x) {
            const std::uint8_t* s = picture.at(x, y);
            int sa = s[3] * tint[3] / 255;
            // A picture that fills its tile (a photo) keeps the tile's round corners.
            const int tx = ox + x, ty = oy + y;
            // Only places in both bands, the four corner squares, can be cut.
            if ((tx < band || tx >= out.width - band) && (ty < band || ty >= out.height - band))
                sa = static_cast<int>(
                    std::lround(sa * roundedCoverage(tx, ty, out.width, out.height, radius)));
            if (sa == 0) continue;
            std::uint8_t* d = out.at(tx, ty);
            int sc[3];
            for (int c = 0; c < 3; ++c) sc[c] = s[c] * tint[c] / 255;
            if (d[3] == 255) {
                // Over an opaque tile (the usual case): a plain mix.
                for (int c = 0; c < 3; ++c)
                    d[c] = static_cast<std::uint8_t>((sc[c] * sa + d[c] * (255 - sa) + 127) / 255);
                continue;
            }
            // Over a see-through place: straight alpha, composed properly.
            const float fa = sa / 255.f, da = d[3] / 255.f;
            // Cannot be zero, since places where sa is 0 were skipped. Half-opaque over
            // half-opaque gives 0.5 + 0.5 * 0.5 = 0.75, and the colours are divided by that to
            // stay straight.
            const float oa = fa + da * (1 - fa);
            for (int c = 0; c < 3; ++c)
                d[c] = toByte((sc[c] / 255.f * fa + d[c] / 255.f * da * (1 - fa)) / oa);
            d[3] = toByte(oa);
        }
    }
    return out;
}

} // namespace pap
