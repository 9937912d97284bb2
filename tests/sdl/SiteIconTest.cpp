// The site's icon is the desktop's picture: the two cards the desktop's icon
// shows (make_icons), on the board's cream, inside a maskable icon's safe zone.

#include "console/ConsoleProcess.h"
#include "sdl/RgbaFile.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>

namespace pap::test {
namespace {

const std::uint8_t* pixel(const SDL_Surface& s, int x, int y) {
    return static_cast<const std::uint8_t*>(s.pixels) + y * s.pitch + x * 4;
}

TEST(SiteIcon, ShowsTheDesktopIconsCardsOnCreamInsideTheSafeZone) {
    TempDir dir;
    constexpr int siteSize = 192;
    constexpr int cardsSize = 108; // the cards' part of the site's icon (56 % of it)
    const auto icons = runProgram(
        PEEKAPAIR_MAKE_ICONS,
        {PEEKAPAIR_ASSETS_DIR, (dir.path() / "desktop").string(), std::to_string(cardsSize)}, "", dir.path());
    ASSERT_EQ(icons.status, 0) << icons.errors;
    const auto atlas = runProgram(
        PEEKAPAIR_MAKE_ATLAS,
        {std::string(PEEKAPAIR_ASSETS_DIR) + "/scene.json", (dir.path() / "site").string()}, "", dir.path());
    ASSERT_EQ(atlas.status, 0) << atlas.errors;

    ASSERT_EQ(SDL_Init(0), 0);
    const Surface desktop = loadRgba(dir.path() / "desktop" / (std::to_string(cardsSize) + ".png"));
    const Surface site = loadRgba(dir.path() / "site" / ("icon-" + std::to_string(siteSize) + ".png"));
    ASSERT_TRUE(desktop && site) << IMG_GetError();
    ASSERT_EQ(site->w, siteSize);
    ASSERT_EQ(site->h, siteSize);
    // Edge to edge: every corner the board's cream, opaque.
    for (const auto& [x, y] :
         {std::pair{0, 0}, {siteSize - 1, 0}, {0, siteSize - 1}, {siteSize - 1, siteSize - 1}}) {
        const auto* p = pixel(*site, x, y);
        EXPECT_EQ(p[3], 255) << x << "," << y;
        EXPECT_NEAR(p[0], 255, 2);
        EXPECT_NEAR(p[1], 248, 2);
        EXPECT_NEAR(p[2], 231, 2);
    }
    // The middle is the desktop's icon laid over the cream, to within resampling.
    const int offset = (siteSize - cardsSize) / 2;
    double difference = 0;
    for (int y = 0; y < cardsSize; ++y)
        for (int x = 0; x < cardsSize; ++x) {
            const auto* d = pixel(*desktop, x, y);
            const auto* s = pixel(*site, x + offset, y + offset);
            const double alpha = d[3] / 255.0;
            const double cream[3] = {255, 248, 231};
            for (int c = 0; c < 3; ++c) difference += std::abs(d[c] * alpha + cream[c] * (1 - alpha) - s[c]);
        }
    difference /= cardsSize * cardsSize * 3.0;
    EXPECT_LT(difference, 10.0) << "mean difference per channel";
    SDL_Quit();
}

} // namespace
} // namespace pap::test
