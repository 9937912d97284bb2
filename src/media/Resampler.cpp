#include "media/Resampler.h"

#include <algorithm>
#include <cmath>

namespace pap {

namespace {

std::uint8_t toByte(double v) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

} // namespace

Resampler::Taps Resampler::tapsFor(int offset, int sourceLength, int length) {
    Taps taps;
    taps.first.reserve(static_cast<std::size_t>(length) + 1);
    const double scale = static_cast<double>(sourceLength) / length;
    const auto add = [&](int s, double w) {
        taps.source.push_back(offset + s);
        taps.weight.push_back(w);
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
            const int s0 = static_cast<int>(at), s1 = std::min(s0 + 1, sourceLength - 1);
            add(s0, 1 - (at - s0));
            if (s1 != s0) add(s1, at - s0);
        }
    }
    taps.first.push_back(static_cast<int>(taps.source.size()));
    return taps;
}

Resampler::Resampler(Area area, int width, int height)
    : area_(area), width_(width), height_(height), across_(tapsFor(area.left, area.width, width)) {
    const Taps down = tapsFor(0, area.height, height);
    downOf_.resize(static_cast<std::size_t>(area.height));
    for (int d = 0; d < height; ++d)
        for (int k = down.first[d]; k < down.first[d + 1]; ++k)
            downOf_[static_cast<std::size_t>(down.source[k])].emplace_back(d, down.weight[k]);
    row_.resize(static_cast<std::size_t>(width) * 4);
    sums_.assign(static_cast<std::size_t>(width) * height * 4, 0.0);
}

void Resampler::addRow(int y, const std::uint8_t* line) {
    if (y < area_.top || y >= area_.top + area_.height) return;
    std::fill(row_.begin(), row_.end(), 0.0);
    double* out = row_.data();
    for (int x = 0; x < width_; ++x, out += 4) {
        for (int k = across_.first[x]; k < across_.first[x + 1]; ++k) {
            const std::uint8_t* p = line + static_cast<std::size_t>(across_.source[k]) * 4;
            const double w = across_.weight[k] * p[3] / 255.0;
            out[0] += p[0] * w;
            out[1] += p[1] * w;
            out[2] += p[2] * w;
            out[3] += 255.0 * w;
        }
    }
    for (const auto& [d, weight] : downOf_[static_cast<std::size_t>(y - area_.top)]) {
        double* sum = &sums_[static_cast<std::size_t>(d) * width_ * 4];
        for (std::size_t i = 0; i < row_.size(); ++i) sum[i] += row_[i] * weight;
    }
}

RgbaImage Resampler::finish() const {
    RgbaImage out;
    out.width = width_;
    out.height = height_;
    out.pixels.assign(sums_.size(), 0);
    for (std::size_t i = 0; i < sums_.size(); i += 4) {
        const double* sum = &sums_[i];
        if (sum[3] <= 0) continue; // nothing to see: no colour either
        std::uint8_t* o = &out.pixels[i];
        for (int c = 0; c < 3; ++c) o[c] = toByte(sum[c] * 255.0 / sum[3]);
        o[3] = toByte(sum[3]);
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
