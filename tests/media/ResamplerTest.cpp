// The one resampler of the game's pixels: averages what each new pixel covers
// when reducing, blends the two nearest when enlarging, and never lets a
// see-through pixel lend its colour.

#include "media/Resampler.h"
#include "support/SolidImage.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace pap {
namespace {

using Pixel = std::array<std::uint8_t, 4>;

using test::solidImage;

Pixel pixelAt(const RgbaImage& image, int x, int y) {
    const std::uint8_t* p = image.at(x, y);
    return {p[0], p[1], p[2], p[3]};
}

// Opaque greys in a line, across (one row) or down (one column).
RgbaImage greys(const std::vector<int>& values, bool down) {
    const int n = static_cast<int>(values.size());
    RgbaImage image = solidImage(down ? 1 : n, down ? n : 1, 0, 0, 0, 255);
    for (int i = 0; i < n; ++i) {
        std::uint8_t* p = down ? image.at(0, i) : image.at(i, 0);
        p[0] = p[1] = p[2] = static_cast<std::uint8_t>(values[i]);
    }
    return image;
}

TEST(Resampler, AFlatColourStaysFlatAtEverySize) {
    struct Case {
        int fromW, fromH, toW, toH;
    };
    const Case cases[] = {
        {7, 5, 3, 2}, // reduced by odd steps
        {3, 3, 7, 5}, // enlarged
        {6, 2, 2, 6}, // reduced one way, enlarged the other
        {5, 5, 1, 1}, // to one pixel
        {1, 1, 4, 3}, // from one pixel
        {1, 1, 1, 1},
    };
    // Half see-through, so that premultiplying and back must give the colour again.
    const Pixel colour{10, 200, 33, 128};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.fromW << "x" << c.fromH << " to " << c.toW << "x" << c.toH);
        const RgbaImage out = Resampler::resample(
            solidImage(c.fromW, c.fromH, colour[0], colour[1], colour[2], colour[3]), c.toW, c.toH);
        ASSERT_EQ(out.width, c.toW);
        ASSERT_EQ(out.height, c.toH);
        for (int y = 0; y < c.toH; ++y)
            for (int x = 0; x < c.toW; ++x) ASSERT_EQ(pixelAt(out, x, y), colour) << x << "," << y;
    }
}

TEST(Resampler, EachNewPixelWeighsWhatItCoversAndTheEdgesKeepTheirPixels) {
    struct Case {
        const char* what;
        std::vector<int> from;
        std::vector<int> to;
    };
    const Case cases[] = {
        // 2:1, each the mean of two; a half rounds up.
        {"halved", {0, 255, 10, 21, 100, 100}, {128, 16, 100}},
        // 3:2: the middle pixel is split between the two.
        {"two thirds", {0, 90, 180}, {30, 150}},
        // 5:2: the middle pixel is split, two and a half pixels each.
        {"an odd size", {0, 50, 100, 150, 200}, {40, 160}},
        {"all to one", {0, 30, 60, 90}, {45}},
        {"one to one", {77}, {77}},
        // Enlarged: the end pixels keep the source's ends, between them a blend.
        {"doubled", {0, 200}, {0, 50, 150, 200}},
        {"one to three", {90}, {90, 90, 90}},
    };
    for (const Case& c : cases) {
        for (const bool down : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (down ? ", down" : ", across"));
            const int n = static_cast<int>(c.to.size());
            const RgbaImage out = Resampler::resample(greys(c.from, down), down ? 1 : n, down ? n : 1);
            for (int i = 0; i < n; ++i) {
                const Pixel p = down ? pixelAt(out, 0, i) : pixelAt(out, i, 0);
                const auto v = static_cast<std::uint8_t>(c.to[i]);
                EXPECT_EQ(p, (Pixel{v, v, v, 255})) << i;
            }
        }
    }
}

TEST(Resampler, ASeeThroughPixelLendsNoColour) {
    RgbaImage two = solidImage(2, 1, 255, 0, 0, 0); // clear red
    std::uint8_t* blue = two.at(1, 0);
    blue[0] = 0, blue[2] = 255, blue[3] = 255;
    EXPECT_EQ(pixelAt(Resampler::resample(two, 1, 1), 0, 0), (Pixel{0, 0, 255, 128}));
    // All clear: clear, with no colour at all.
    EXPECT_EQ(pixelAt(Resampler::resample(solidImage(4, 4, 9, 9, 9, 0), 2, 2), 1, 1), (Pixel{0, 0, 0, 0}));
}

TEST(Resampler, ReducingAveragesAndKeepsTransparentPixelsFromBleeding) {
    // A checker of opaque green and fully transparent red: reduced, it is half
    // see-through green, with no red from the pixels that cannot be seen.
    RgbaImage checker = solidImage(64, 64, 255, 0, 0, 0);
    for (int y = 0; y < 64; ++y)
        for (int x = (y % 2); x < 64; x += 2) {
            std::uint8_t* p = checker.at(x, y);
            p[0] = 0;
            p[1] = 255;
            p[3] = 255;
        }
    const RgbaImage small = Resampler::resample(checker, 8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const std::uint8_t* p = small.at(x, y);
            EXPECT_EQ(p[0], 0);
            EXPECT_EQ(p[1], 255);
            EXPECT_NEAR(p[3], 128, 1);
        }
}

TEST(Resampler, EnlargingIsSmooth) {
    RgbaImage two = solidImage(2, 1, 0, 0, 0, 255);
    two.at(1, 0)[0] = 200;
    const RgbaImage wide = Resampler::resample(two, 8, 1);
    // From black to red in steps, not two blocks.
    int distinct = 0;
    for (int x = 1; x < 8; ++x) distinct += wide.at(x, 0)[0] != wide.at(x - 1, 0)[0];
    EXPECT_GE(distinct, 4);
    EXPECT_EQ(wide.at(0, 0)[0], 0);
    EXPECT_EQ(wide.at(7, 0)[0], 200);
}

TEST(Resampler, AnAreaOfTheRowsIsResampledAloneAndTheRestPassedOver) {
    // 6 x 5, each pixel's red its column and green its row; the area is
    // columns 2 to 5 of rows 1 to 4, halved.
    RgbaImage picture = solidImage(6, 5, 0, 0, 0, 255);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x)
            picture.at(x, y)[0] = static_cast<std::uint8_t>(10 * x),
                          picture.at(x, y)[1] = static_cast<std::uint8_t>(10 * y);
    Resampler resampler({2, 1, 4, 4}, 2, 2);
    for (int y = 0; y < 5; ++y) resampler.addRow(y, picture.at(0, y));
    const RgbaImage out = resampler.finish();
    ASSERT_EQ(out.width, 2);
    ASSERT_EQ(out.height, 2);
    EXPECT_EQ(pixelAt(out, 0, 0), (Pixel{25, 15, 0, 255})); // columns 2, 3 and rows 1, 2
    EXPECT_EQ(pixelAt(out, 1, 1), (Pixel{45, 35, 0, 255})); // columns 4, 5 and rows 3, 4
}

TEST(Resampler, NoPixelsGiveNoPixels) {
    EXPECT_TRUE(Resampler::resample(solidImage(3, 3, 1, 2, 3, 255), 0, 4).empty());
    const RgbaImage clear = Resampler::resample(RgbaImage{}, 2, 3);
    ASSERT_EQ(clear.pixels.size(), 2u * 3 * 4);
    for (const std::uint8_t v : clear.pixels) EXPECT_EQ(v, 0);
}

} // namespace
} // namespace pap
