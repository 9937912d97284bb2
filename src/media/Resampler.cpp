/*
 * Resamples a picture with weights worked out once, in the constructor, for each axis apart.
 * addRow premultiplies one source row, makes it the new width and adds it by weight to the new
 * rows it touches; finish divides the alpha out again. No source row is kept, so each row of the
 * area must be added exactly once before finish: a missing one leaves the sums short, a repeated
 * one counts twice.
 */
#include "media/Resampler.h"

#include <algorithm>
#include <cmath>

namespace pap {

namespace {

// The limit comes before the half is added, so 255 or more becomes 255.5 and is cut to 255. There
// is no lower limit: v must not be negative.
std::uint8_t roundByte(float v) {
    return static_cast<std::uint8_t>(std::min(255.f, v) + 0.5f);
}

// Less than this much of a pixel to see: clear, with no colour.
constexpr float clear = 1e-6f;

} // namespace

// Reducing 5 to 2, scale is 2.5: new pixel 0 covers 0 to 2.5 and takes pixels 0, 1 and 2 with
// weights 0.4, 0.4 and 0.2; new pixel 1 takes 2, 3 and 4 with 0.2, 0.4 and 0.4. The weights of one
// new pixel add up to 1, which keeps the brightness.
Resampler::Taps Resampler::tapsFor(int sourceLength, int length) {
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
            const int last = std::min(sourceLength, static_cast<int>(std::ceil(to)));
            for (int s = static_cast<int>(from); s < last; ++s) {
                const double w = std::min<double>(s + 1, to) - std::max<double>(s, from);
                if (w > 0) add(s, w / scale);
            }
        } else {
            // Pixel centres: the edges repeat their own pixel rather than fade.
            const double at = std::clamp((d + 0.5) * scale - 0.5, 0.0, sourceLength - 1.0);
            // Enlarging 2 to 4, new pixel 1 lies at 1.5 * 0.5 - 0.5 = 0.25 and mixes 0.75 of pixel
            // 0 with 0.25 of pixel 1. New pixel 3 is held at 1, where s1 equals s0 and one tap is
            // enough.
            const int s0 = static_cast<int>(at), s1 = std::min(s0 + 1, sourceLength - 1);
            add(s0, 1 - (at - s0));
            if (s1 != s0) add(s1, at - s0);
        }
    }
    taps.first.push_back(static_cast<int>(taps.source.size()));
    return taps;
}

// The same taps the other way round: for each source pixel, the new pixels it
// adds to, in their order.
Resampler::Taps Resampler::turned(const Taps& taps, int sourceLength) {
    // A counting sort: count the taps of each source pixel, add the counts up into starts, then
    // place the taps. For 5 to 2, first becomes 0, 1, 2, 4, 5, 6: pixel 2 has two entries, for new
    // pixels 0 and 1.
    Taps out;
    out.first.assign(static_cast<std::size_t>(sourceLength) + 1, 0);
    for (const int s : taps.source) ++out.first[static_cast<std::size_t>(s) + 1];
    for (std::size_t s = 1; s < out.first.size(); ++s) out.first[s] += out.first[s - 1];
    out.source.resize(taps.source.size());
    out.weight.resize(taps.source.size());
    // The next free entry of each source pixel; a copy, since first must keep the starts.
    std::vector<int> next(out.first.begin(), out.first.end() - 1);
    for (std::size_t d = 0; d + 1 < taps.first.size(); ++d)
        for (int k = taps.first[d]; k < taps.first[d + 1]; ++k) {
            const int at = next[static_cast<std::size_t>(taps.source[k])]++;
            out.source[static_cast<std::size_t>(at)] = static_cast<int>(d);
            out.weight[static_cast<std::size_t>(at)] = taps.weight[k];
        }
    return out;
}

Resampler::Resampler(Area area, int width, int height)
    : area_(area), width_(width), height_(height), across_(tapsFor(area.width, width)) {
    downOf_ = turned(tapsFor(area.height, height), area.height);
    source_.resize(static_cast<std::size_t>(area.width) * 4);
    row_.resize(static_cast<std::size_t>(width) * 4);
    sums_.assign(static_cast<std::size_t>(width) * height * 4, 0.f);
}

// Premultiplied, then across, then added into the rows it makes: the sums
// grow in the order the rows come, top to bottom.
void Resampler::addRow(int y, const std::uint8_t* line) {
    if (y < area_.top || y >= area_.top + area_.height) return;
    const std::uint8_t* in = line + static_cast<std::size_t>(area_.left) * 4;
    for (std::size_t i = 0; i < source_.size(); i += 4) {
        const float a = in[i + 3] * (1 / 255.f);
        source_[i] = in[i] * a;
        source_[i + 1] = in[i + 1] * a;
        source_[i + 2] = in[i + 2] * a;
        source_[i + 3] = a;
    }
    float* out = row_.data();
    for (int x = 0; x < width_; ++x, out += 4) {
        float r = 0, g = 0, b = 0, a = 0;
        for (int k = across_.first[x]; k < across_.first[x + 1]; ++k) {
            const float* p = &source_[static_cast<std::size_t>(across_.source[k]) * 4];
            const float w = across_.weight[k];
            r += p[0] * w;
            g += p[1] * w;
            b += p[2] * w;
            a += p[3] * w;
        }
        out[0] = r, out[1] = g, out[2] = b, out[3] = a;
    }
    const float* made = row_.data();
    const std::size_t n = row_.size();
    const int s = y - area_.top;
    for (int k = downOf_.first[s]; k < downOf_.first[s + 1]; ++k) {
        float* sum = &sums_[static_cast<std::size_t>(downOf_.source[k]) * n];
        const float weight = downOf_.weight[k];
        for (std::size_t i = 0; i < n; ++i) sum[i] += made[i] * weight;
    }
}

RgbaImage Resampler::finish() const {
    RgbaImage out;
    out.width = width_;
    out.height = height_;
    out.pixels.assign(sums_.size(), 0);
    for (std::size_t i = 0; i < sums_.size(); i += 4) {
        const float* sum = &sums_[i];
        // Avoids dividing by an alpha of nothing; the pixel keeps the zeros it was assigned.
        if (sum[3] <= clear) continue;
        const float unmultiply = 1 / sum[3];
        std::uint8_t* o = &out.pixels[i];
        for (int c = 0; c < 3; ++c) o[c] = roundByte(sum[c] * unmultiply);
        o[3] = roundByte(sum[3] * 255);
    }
    return out;
}

RgbaImage Resampler::resample(const RgbaImage& source, int width, int height) {
    if (width < 1 || height < 1) return {};
    if (source.empty()) return {width, height, std::vector<std::uint8_t>(std::size_t{4} * width * height, 0)};
    Resampler resampler({0, 0, source.width, source.height}, width, height);
    for (int y = 0; y < source.height; ++y) resampler.addRow(y, source.at(0, y));
    return resampler.finish();
}

} // namespace pap
