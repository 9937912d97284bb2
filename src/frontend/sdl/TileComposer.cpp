#include "frontend/sdl/TileComposer.h"

#include <algorithm>
#include <cmath>

namespace pap {

namespace {

std::uint8_t toByte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255));
}

// How much of the pixel at (x, y) lies inside a rounded rectangle of w x h.
float roundedCoverage(int x, int y, int w, int h, float r) {
    if (r <= 0) return 1;
    const float px = x + 0.5f, py = y + 0.5f;
    const float cx = std::clamp(px, r, w - r);
    const float cy = std::clamp(py, r, h - r);
    const float d = std::hypot(px - cx, py - cy);
    return std::clamp(r - d + 0.5f, 0.f, 1.f);
}

// Enlarging: each pixel mixes the four source pixels around it (bilinear), in
// premultiplied colour.
RgbaImage magnify(const RgbaImage& src, int width, int height) {
    RgbaImage out;
    out.width = width;
    out.height = height;
    out.pixels.assign(static_cast<std::size_t>(width) * height * 4, 0);
    const float sx = static_cast<float>(src.width) / width;
    const float sy = static_cast<float>(src.height) / height;
    for (int y = 0; y < height; ++y) {
        const float fy = std::clamp((y + 0.5f) * sy - 0.5f, 0.f, src.height - 1.f);
        const int y0 = static_cast<int>(fy), y1 = std::min(y0 + 1, src.height - 1);
        const float ty = fy - y0;
        for (int x = 0; x < width; ++x) {
            const float fx = std::clamp((x + 0.5f) * sx - 0.5f, 0.f, src.width - 1.f);
            const int x0 = static_cast<int>(fx), x1 = std::min(x0 + 1, src.width - 1);
            const float tx = fx - x0;
            float acc[4] = {0, 0, 0, 0};
            const std::pair<const std::uint8_t*, float> taps[4] = {{src.at(x0, y0), (1 - tx) * (1 - ty)},
                                                                   {src.at(x1, y0), tx * (1 - ty)},
                                                                   {src.at(x0, y1), (1 - tx) * ty},
                                                                   {src.at(x1, y1), tx * ty}};
            for (const auto& [p, w] : taps) {
                const float a = p[3] / 255.f * w;
                for (int c = 0; c < 3; ++c) acc[c] += p[c] * a;
                acc[3] += a;
            }
            std::uint8_t* o = out.at(x, y);
            if (acc[3] <= 0) continue;
            for (int c = 0; c < 3; ++c)
                o[c] = static_cast<std::uint8_t>(std::lround(std::min(255.f, acc[c] / acc[3])));
            o[3] = static_cast<std::uint8_t>(std::lround(std::min(255.f, acc[3] * 255)));
        }
    }
    return out;
}

} // namespace

RgbaImage TileComposer::resample(const RgbaImage& src, int width, int height) {
    RgbaImage out;
    out.width = width;
    out.height = height;
    out.pixels.assign(static_cast<std::size_t>(width) * height * 4, 0);
    if (src.empty() || width <= 0 || height <= 0) return out;
    const double sx = static_cast<double>(src.width) / width;
    const double sy = static_cast<double>(src.height) / height;
    if (sx < 1 || sy < 1) return magnify(src, width, height);
    for (int y = 0; y < height; ++y) {
        const double y0 = y * sy, y1 = (y + 1) * sy;
        for (int x = 0; x < width; ++x) {
            const double x0 = x * sx, x1 = (x + 1) * sx;
            // Average the source pixels under this one, weighted by how much
            // of each it covers, in premultiplied colour.
            double r = 0, g = 0, b = 0, a = 0, area = 0;
            for (int j = static_cast<int>(y0); j < std::min(src.height, static_cast<int>(std::ceil(y1)));
                 ++j) {
                const double wy = std::min<double>(j + 1, y1) - std::max<double>(j, y0);
                for (int i = static_cast<int>(x0); i < std::min(src.width, static_cast<int>(std::ceil(x1)));
                     ++i) {
                    const double wx = std::min<double>(i + 1, x1) - std::max<double>(i, x0);
                    const double w = wx * wy;
                    const std::uint8_t* p = src.at(i, j);
                    const double pa = p[3] / 255.0;
                    r += w * pa * p[0];
                    g += w * pa * p[1];
                    b += w * pa * p[2];
                    a += w * pa;
                    area += w;
                }
            }
            std::uint8_t* o = out.at(x, y);
            if (area <= 0 || a <= 0) continue;
            o[0] = static_cast<std::uint8_t>(std::lround(std::min(255.0, r / a)));
            o[1] = static_cast<std::uint8_t>(std::lround(std::min(255.0, g / a)));
            o[2] = static_cast<std::uint8_t>(std::lround(std::min(255.0, b / a)));
            o[3] = static_cast<std::uint8_t>(std::lround(std::min(255.0, 255 * a / area)));
        }
    }
    return out;
}

RgbaImage TileComposer::compose(const Tile& t) {
    RgbaImage out;
    out.width = std::max(t.width, 1);
    out.height = std::max(t.height, 1);
    out.pixels.resize(static_cast<std::size_t>(out.width) * out.height * 4);
    const float radius = std::min({t.radius, out.width / 2.f, out.height / 2.f});
    const std::uint8_t bg[3] = {toByte(t.background.r), toByte(t.background.g), toByte(t.background.b)};
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            std::uint8_t* o = out.at(x, y);
            o[0] = bg[0];
            o[1] = bg[1];
            o[2] = bg[2];
            o[3] = toByte(t.background.a * roundedCoverage(x, y, out.width, out.height, radius));
        }
    if (!t.picture || t.picture->empty()) return out;

    // The picture, fitted into its room with its proportions kept, centred.
    const float fit =
        std::min(out.width * t.room / t.picture->width, out.height * t.room / t.picture->height);
    const int pw = std::max(1, static_cast<int>(std::lround(t.picture->width * fit)));
    const int ph = std::max(1, static_cast<int>(std::lround(t.picture->height * fit)));
    const RgbaImage picture = resample(*t.picture, pw, ph);
    const int ox = (out.width - pw) / 2, oy = (out.height - ph) / 2;
    for (int y = 0; y < ph; ++y) {
        if (oy + y < 0 || oy + y >= out.height) continue;
        for (int x = 0; x < pw; ++x) {
            if (ox + x < 0 || ox + x >= out.width) continue;
            const std::uint8_t* s = picture.at(x, y);
            const float sa = s[3] / 255.f * t.tint.a;
            if (sa <= 0) continue;
            std::uint8_t* d = out.at(ox + x, oy + y);
            const float da = d[3] / 255.f;
            const float oa = sa + da * (1 - sa);
            const float tint[3] = {t.tint.r, t.tint.g, t.tint.b};
            for (int c = 0; c < 3; ++c) {
                const float sc = s[c] / 255.f * tint[c];
                const float dc = d[c] / 255.f;
                d[c] = toByte((sc * sa + dc * da * (1 - sa)) / oa);
            }
            d[3] = toByte(oa);
        }
    }
    return out;
}

} // namespace pap
