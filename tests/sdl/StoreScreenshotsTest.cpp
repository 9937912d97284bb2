// The metainfo's screenshots, as the build took them: the advertising off, the
// sound on.

#include "sdl/RgbaFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace pap::test {
namespace {

// The share of a band of rows that is the board's cream.
double creamShare(const SDL_Surface& s, int firstRow, int rows) {
    int cream = 0;
    for (int y = firstRow; y < firstRow + rows; ++y)
        for (int x = 0; x < s.w; ++x) {
            const auto* p = static_cast<const std::uint8_t*>(s.pixels) + y * s.pitch + x * 4;
            cream += std::abs(p[0] - 255) < 4 && std::abs(p[1] - 248) < 4 && std::abs(p[2] - 231) < 4;
        }
    return static_cast<double>(cream) / (rows * s.w);
}

TEST(StoreScreenshots, ShowNoAdvertisingBanner) {
    ASSERT_EQ(SDL_Init(0), 0);
    const std::filesystem::path shots = PEEKAPAIR_SCREENSHOTS_DIR;
    // The banner is a strip across the foot of the board (70 px of 800).
    const Surface board = loadRgba(shots / "board.png");
    ASSERT_TRUE(board) << IMG_GetError();
    ASSERT_EQ(board->h, 800);
    EXPECT_GT(creamShare(*board, board->h - 70, 70), 0.99)
        << "the foot of the board is not the board's cream";
    SDL_Quit();
}

} // namespace
} // namespace pap::test
