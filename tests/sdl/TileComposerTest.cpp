#include "frontend/sdl/TileComposer.h"
#include "support/SolidImage.h"

#include <gtest/gtest.h>

namespace pap {
namespace {

using test::solidImage;

TEST(TileComposer, ATileIsItsBackgroundWithRoundCornersOutside) {
    const RgbaImage t = TileComposer::compose({100, 60, 20, {0, 0.5f, 1, 1}});
    ASSERT_EQ(t.width, 100);
    ASSERT_EQ(t.height, 60);
    EXPECT_EQ(t.at(50, 30)[3], 255);
    EXPECT_EQ(t.at(50, 30)[2], 255);
    EXPECT_EQ(t.at(0, 30)[3], 255); // a straight edge is full
    EXPECT_EQ(t.at(0, 0)[3], 0);    // a corner is cut away
    EXPECT_EQ(t.at(99, 59)[3], 0);
    // Along a rounded edge the colour stays the background's: no dark fringe.
    for (int x = 0; x < 20; ++x) {
        const std::uint8_t* p = t.at(x, 3);
        if (p[3] > 0 && p[3] < 255) {
            EXPECT_EQ(p[2], 255);
        }
    }
}

TEST(TileComposer, ThePictureIsFittedCentredAndTinted) {
    const RgbaImage red = solidImage(40, 20, 255, 0, 0, 255); // twice as wide as high
    const RgbaImage t = TileComposer::compose({100, 100, 0, {1, 1, 1, 1}, &red, 0.8f, Color::white()});
    EXPECT_EQ(t.at(50, 50)[0], 255);
    EXPECT_EQ(t.at(50, 50)[1], 0);
    EXPECT_EQ(t.at(11, 50)[1], 0);   // 80 wide, from 10 to 90
    EXPECT_EQ(t.at(8, 50)[1], 255);  // the white background beside it
    EXPECT_EQ(t.at(50, 25)[1], 255); // 40 high, from 30 to 70
    const RgbaImage shape = TileComposer::compose({100, 100, 0, {1, 1, 1, 1}, &red, 0.8f, Color::black()});
    EXPECT_EQ(shape.at(50, 50)[0], 0); // a black tint leaves a black shape
    EXPECT_EQ(shape.at(8, 50)[0], 255);
}

} // namespace
} // namespace pap
