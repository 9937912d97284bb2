#include "frontend/sdl/TileComposer.h"

#include "media/Resampler.h"

#include <algorithm>
#include <cmath>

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

} // namespace

RgbaImage TileComposer::compose(const Tile& t) {
    RgbaImage out;
    out.width = std::max(t.width, 1);
    out.height = std::max(t.height, 1);
    out.pixels.resize(static_cast<std::size_t>(out.width) * out.height * 4);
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
    const int pw = std::max(1, static_cast<int>(std::lround(t.picture->width * fit)));
    const int ph = std::max(1, static_cast<int>(std::lround(t.picture->height * fit)));
    const RgbaImage picture = Resampler::resample(*t.picture, pw, ph);
    const int ox = (out.width - pw) / 2, oy = (out.height - ph) / 2;
    const int tint[4] = {toByte(t.tint.r), toByte(t.tint.g), toByte(t.tint.b), toByte(t.tint.a)};
    for (int y = std::max(0, -oy); y < ph && oy + y < out.height; ++y) {
        for (int x = std::max(0, -ox); x < pw && ox + x < out.width; ++x) {
            const std::uint8_t* s = picture.at(x, y);
            int sa = s[3] * tint[3] / 255;
            // A picture that fills its tile (a photo) keeps the tile's round corners.
            const int tx = ox + x, ty = oy + y;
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
            const float oa = fa + da * (1 - fa);
            for (int c = 0; c < 3; ++c)
                d[c] = toByte((sc[c] / 255.f * fa + d[c] / 255.f * da * (1 - fa)) / oa);
            d[3] = toByte(oa);
        }
    }
    return out;
}

} // namespace pap
