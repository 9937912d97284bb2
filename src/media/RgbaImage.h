#pragma once

#include <cstdint>
#include <vector>

namespace pap {

// Pixels of 8-bit red, green, blue and alpha, row by row, straight (not
// premultiplied) alpha.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels; // width * height * 4

    bool empty() const { return width == 0 || height == 0; }
    std::uint8_t* at(int x, int y) { return &pixels[(static_cast<std::size_t>(y) * width + x) * 4]; }
    const std::uint8_t* at(int x, int y) const {
        return &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
    }
};

} // namespace pap
