#pragma once

#include "media/RgbaImage.h"

#include <cstdint>
#include <vector>

namespace pap {

// The game's one resampler. Reducing, each new pixel is the average of the
// pixels it covers, each by the part of it covered (area averaging), so small
// cards stay crisp; enlarging, it lies between the two nearest (linear), so no
// blocks show. Colours are mixed premultiplied, so see-through pixels lend none.
// Rows come one by one, top to bottom, as a decoder gives them: it holds the
// result's sums and one row, never the whole source.
class Resampler {
public:
    // The part of the source's rows that is resampled.
    struct Area {
        int left = 0;
        int top = 0;
        int width = 0;
        int height = 0;
    };

    // The area, which must not be empty, to width x height pixels (both at least 1).
    Resampler(Area area, int width, int height);

    // Row y of the source, RGBA from its column 0; rows outside the area are passed over.
    void addRow(int y, const std::uint8_t* rgba);
    // The pixels made from the rows added, straight alpha.
    RgbaImage finish() const;

    // A whole picture to width x height; an empty source gives that many clear
    // pixels, a size below 1 an empty image.
    static RgbaImage resample(const RgbaImage& source, int width, int height);

private:
    // Which source pixels, with what weight, make each new pixel along one
    // axis: the taps of pixel d are [first[d], first[d + 1]).
    struct Taps {
        std::vector<int> first;
        std::vector<int> source;
        std::vector<float> weight;
    };
    static Taps tapsFor(int sourceLength, int length);
    static Taps turned(const Taps& taps, int sourceLength);

    Area area_;
    int width_, height_;
    Taps across_;
    // For each row of the area, the new rows it adds to and by how much: the
    // taps of the area's row s are [first[s], first[s + 1]), source holding
    // the new row.
    Taps downOf_;
    std::vector<float> source_; // one row of the area, premultiplied
    std::vector<float> row_;    // that row made across
    std::vector<float> sums_;   // the new pixels' premultiplied sums
};

} // namespace pap
