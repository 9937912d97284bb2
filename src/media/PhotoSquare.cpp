#include "media/PhotoSquare.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace pap {

namespace {

std::uint8_t toByte(double v) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

} // namespace

SquareBuilder::Taps SquareBuilder::areaTaps(int offset, int sourceLength, int length) {
    Taps taps;
    const double scale = static_cast<double>(sourceLength) / length;
    for (int d = 0; d < length; ++d) {
        taps.first.push_back(static_cast<int>(taps.source.size()));
        const double from = d * scale, to = (d + 1) * scale;
        const int last = std::min(sourceLength, static_cast<int>(std::ceil(to)));
        for (int s = static_cast<int>(from); s < last; ++s) {
            const double w = std::min<double>(s + 1, to) - std::max<double>(s, from);
            if (w <= 0) continue;
            taps.source.push_back(offset + s);
            taps.weight.push_back(w / scale);
        }
    }
    taps.first.push_back(static_cast<int>(taps.source.size()));
    return taps;
}

SquareBuilder::SquareBuilder(int width, int height, int side)
    : crop_(std::min(width, height)),
      // A small photo keeps its own pixels: enlarging them would only blur.
      size_(std::min(side, crop_)) {
    left_ = (width - crop_) / 2;
    top_ = (height - crop_) / 2;
    across_ = areaTaps(left_, crop_, size_);
    const Taps down = areaTaps(top_, crop_, size_);
    downOf_.resize(static_cast<std::size_t>(crop_));
    for (int d = 0; d < size_; ++d)
        for (int k = down.first[d]; k < down.first[d + 1]; ++k)
            downOf_[static_cast<std::size_t>(down.source[k] - top_)].emplace_back(d, down.weight[k]);
    row_.resize(static_cast<std::size_t>(size_) * 4);
    sums_.assign(static_cast<std::size_t>(size_) * size_ * 4, 0.0);
}

// In premultiplied colour, so that see-through pixels lend no colour. The sums
// are added in the order rows come, top to bottom.
void SquareBuilder::addRow(int y, const std::uint8_t* line) {
    if (y < top_ || y >= top_ + crop_) return;
    std::fill(row_.begin(), row_.end(), 0.0f);
    float* out = row_.data();
    for (int x = 0; x < size_; ++x, out += 4) {
        for (int k = across_.first[x]; k < across_.first[x + 1]; ++k) {
            const std::uint8_t* p = line + static_cast<std::size_t>(across_.source[k]) * 4;
            const double w = across_.weight[k] * p[3] / 255.0;
            out[0] += static_cast<float>(p[0] * w);
            out[1] += static_cast<float>(p[1] * w);
            out[2] += static_cast<float>(p[2] * w);
            out[3] += static_cast<float>(255.0 * w);
        }
    }
    for (const auto& [d, weight] : downOf_[static_cast<std::size_t>(y - top_)]) {
        double* sum = &sums_[static_cast<std::size_t>(d) * size_ * 4];
        for (std::size_t i = 0; i < row_.size(); ++i) sum[i] += row_[i] * weight;
    }
}

RgbaImage SquareBuilder::finish(int orientation) const {
    RgbaImage square;
    square.width = square.height = size_;
    square.pixels.assign(static_cast<std::size_t>(size_) * size_ * 4, 0);
    for (int y = 0; y < size_; ++y) {
        for (int x = 0; x < size_; ++x) {
            const double* sum = &sums_[(static_cast<std::size_t>(y) * size_ + x) * 4];
            if (sum[3] <= 1e-9) continue;
            std::uint8_t* o = square.at(x, y);
            for (int c = 0; c < 3; ++c) o[c] = toByte(sum[c] * 255.0 / sum[3]);
            o[3] = toByte(sum[3]);
        }
    }
    return orientSquare(square, orientation);
}

RgbaImage orientSquare(const RgbaImage& square, int orientation) {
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
