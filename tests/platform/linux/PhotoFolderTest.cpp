#include "platform/linux/PhotoFolder.h"
#include "media/PhotoSquare.h"
#include "platform/Log.h"
#include "platform/linux/PhotoCache.h"
#include "platform/linux/PhotoDecoder.h"
#include "support/PhotoFiles.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <utility>

namespace pap {
namespace {

namespace fs = std::filesystem;
using namespace pap::testing;

struct TempFolder {
    fs::path path;
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "peekapair-photos-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// The colour of a square's pixel, roughly (JPEG is lossy): 'r', 'g', 'b', 'w' or '?'.
// A photo whose data outweighs its header, as a camera's does: cut in half, it
// loses image data, not tables.
RgbaImage noisy(int side) {
    return paintedImage(side, side, [](int x, int y) -> std::array<std::uint8_t, 3> {
        const unsigned v = static_cast<unsigned>(x * 7919 + y * 104729) * 2654435761u;
        return {std::uint8_t(v >> 24), std::uint8_t(v >> 16), std::uint8_t(v >> 8)};
    });
}

char colourAt(const RgbaImage& image, int x, int y) {
    const std::uint8_t* p = image.at(x, y);
    const auto high = [](std::uint8_t v) { return v > 200; };
    const auto low = [](std::uint8_t v) { return v < 60; };
    if (high(p[0]) && low(p[1]) && low(p[2])) return 'r';
    if (low(p[0]) && high(p[1]) && low(p[2])) return 'g';
    if (low(p[0]) && low(p[1]) && high(p[2])) return 'b';
    if (high(p[0]) && high(p[1]) && high(p[2])) return 'w';
    return '?';
}

// The corners top left, top right, bottom left, bottom right, a few pixels in.
std::string corners(const RgbaImage& image) {
    const int in = image.width / 8, far = image.width - 1 - in;
    return {colourAt(image, in, in), colourAt(image, far, in), colourAt(image, in, far),
            colourAt(image, far, far)};
}

TEST(PhotoDecoder, ReadsPngAndJpegAsTheirCentredSquareUpright) {
    struct Case {
        const char* what;
        PhotoBytes bytes;
        int side;
        const char* corners;
    };
    const Case cases[] = {
        {"PNG, wide", pngBytes(quarters(80, 40)), 40, "rgbw"},
        {"JPEG, tall", jpegBytes(quarters(48, 96)), 48, "rgbw"},
        {"JPEG turned a quarter clockwise", jpegBytes(quarters(64, 64), 6), 64, "brwg"},
        {"JPEG turned a half", jpegBytes(quarters(64, 64), 3), 64, "wbgr"},
        {"JPEG turned a quarter counter-clockwise", jpegBytes(quarters(64, 64), 8), 64, "gwrb"},
        {"PNG with eXIf, mirrored",
         withPngChunk(pngBytes(quarters(32, 32)), "eXIf",
                      [] {
                          PhotoBytes exif = exifBlock(2, true);
                          return PhotoBytes(exif.begin() + 6, exif.end());
                      }()),
         32, "grwb"},
        // Decoded at a quarter of its size, then reduced to the square.
        {"large JPEG", jpegBytes(quarters(2400, 1600)), PhotoLibrary::squareSide, "rgbw"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PhotoSquareResult read = PhotoDecoder::squareOf(c.bytes, PhotoLibrary::squareSide);
        ASSERT_TRUE(read.square) << read.problem;
        EXPECT_EQ(read.square->width, c.side);
        EXPECT_EQ(read.square->height, c.side);
        EXPECT_EQ(corners(*read.square), c.corners);
    }
}

TEST(PhotoDecoder, RefusesBrokenPhotosWithTheReason) {
    const PhotoBytes jpeg = jpegBytes(noisy(128));
    const PhotoBytes png = pngBytes(noisy(64));
    PhotoBytes badData = jpeg;
    std::fill(badData.begin() + static_cast<long>(badData.size()) / 2, badData.end() - 2, 0xFF);
    struct Case {
        const char* what;
        PhotoBytes bytes;
        const char* problem;
    };
    const Case cases[] = {
        {"JPEG cut in half", PhotoBytes(jpeg.begin(), jpeg.begin() + static_cast<long>(jpeg.size()) / 2),
         "the JPEG is cut short"},
        {"PNG cut in half", PhotoBytes(png.begin(), png.begin() + static_cast<long>(png.size()) / 2),
         "the PNG cannot be decoded"},
        {"JPEG whose data is wiped", badData, "the JPEG"},
        {"JPEG cut in its tables", PhotoBytes(jpeg.begin(), jpeg.begin() + 300), "missing SOS marker"},
        {"text", {'h', 'i', '\n'}, "not a JPEG or PNG picture"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PhotoSquareResult read = PhotoDecoder::squareOf(c.bytes, PhotoLibrary::squareSide);
        EXPECT_FALSE(read.square);
        EXPECT_NE(read.problem.find(c.problem), std::string::npos) << read.problem;
    }
}

// A header that claims more than 40 megapixels is refused from the header alone:
// the file holds no pixel data at all, which a decoder would have failed on.
TEST(PhotoDecoder, RefusesMoreThanFortyMegapixelsFromTheHeaderAlone) {
    TempFolder dir;
    PhotoBytes huge = pngBytes(quarters(8, 8));
    // IHDR's width and height: 8000 x 5001, a little over 40 megapixels.
    const auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) huge[at + i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
    };
    put32(16, 8000);
    put32(20, 5001);
    huge.resize(33); // the header, nothing after it
    writeBytes(dir.path / "Huge.png", huge);
    const PhotoSquareResult read = PhotoDecoder::squareOf(dir.path / "Huge.png", PhotoLibrary::squareSide);
    EXPECT_FALSE(read.square);
    EXPECT_EQ(read.problem, "40.0 megapixels (8000 x 5001), more than the 40.0 a photo may have");

    // Exactly 40 megapixels passes the header: the same file fails only in decoding.
    put32(20, 5000);
    writeBytes(dir.path / "Forty.png", huge);
    const PhotoSquareResult forty = PhotoDecoder::squareOf(dir.path / "Forty.png", PhotoLibrary::squareSide);
    EXPECT_FALSE(forty.square);
    EXPECT_NE(forty.problem.find("the PNG cannot be decoded"), std::string::npos) << forty.problem;
}

TEST(PhotoDecoder, AJpegHeaderOfMoreThanFortyMegapixelsIsRefusedBeforeDecoding) {
    // SOI and a baseline frame header of 7000 x 6000, then the end: no tables, no data.
    const PhotoBytes header = {0xFF, 0xD8, 0xFF, 0xC0, 0,    17, 8, 0x17, 0x70, 0x1B, 0x58, 3,
                               1,    0x22, 0,    2,    0x11, 1,  3, 0x11, 1,    0xFF, 0xD9};
    const PhotoSquareResult read = PhotoDecoder::squareOf(header, PhotoLibrary::squareSide);
    EXPECT_FALSE(read.square);
    EXPECT_EQ(read.problem, "42.0 megapixels (7000 x 6000), more than the 40.0 a photo may have");
}

// Whatever a file's bytes are changed to, a photo is read or refused with a
// reason: never a crash, never a hang (the sanitizer build holds the decoders to it).
TEST(PhotoDecoder, ChangedBytesAnywhereAreReadOrRefusedSafely) {
    const PhotoBytes photos[] = {jpegBytes(noisy(24), 6), pngBytes(noisy(24))};
    std::uint32_t state = 12345;
    const auto next = [&] { return state = state * 1664525u + 1013904223u; };
    for (const PhotoBytes& whole : photos) {
        int refused = 0;
        for (int round = 0; round < 300; ++round) {
            PhotoBytes changed = whole;
            for (int k = 0; k < 1 + round % 4; ++k)
                changed[next() % changed.size()] = static_cast<std::uint8_t>(next() >> 24);
            if (round % 7 == 0) changed.resize(next() % changed.size());
            const PhotoSquareResult read = PhotoDecoder::squareOf(changed, PhotoLibrary::squareSide);
            if (read.square) {
                EXPECT_EQ(read.square->width, read.square->height);
                EXPECT_LE(read.square->width, PhotoLibrary::squareSide);
            } else {
                EXPECT_FALSE(read.problem.empty());
                ++refused;
            }
        }
        EXPECT_GT(refused, 0); // the changes do reach the decoders' checks
    }
}

// The picture as a whole, decoded by libpng's simplified reader, for comparison.
RgbaImage wholePng(const PhotoBytes& bytes) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    RgbaImage out;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return out;
    image.format = PNG_FORMAT_RGBA;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.pixels.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) return {};
    return out;
}

// A PNG is read row by row into its square: the square is the one the whole
// picture gives, byte for byte, in every colour type, depth and interlacing.
TEST(PhotoDecoder, APngReadRowByRowGivesTheSquareOfTheWholePicture) {
    const auto noise = [](std::uint32_t x, std::uint32_t y, int k) {
        return static_cast<std::uint8_t>(
            (x * 7919u + y * 104729u + static_cast<unsigned>(k) * 31u) * 2654435761u >> 24);
    };
    const struct {
        const char* name;
        std::uint32_t width, height;
        int colourType, bitDepth, interlace, channels;
    } cases[] = {
        {"RGB", 300, 200, PNG_COLOR_TYPE_RGB, 8, PNG_INTERLACE_NONE, 3},
        {"RGBA, see-through in parts", 200, 301, PNG_COLOR_TYPE_RGB_ALPHA, 8, PNG_INTERLACE_NONE, 4},
        {"grey", 257, 129, PNG_COLOR_TYPE_GRAY, 8, PNG_INTERLACE_NONE, 1},
        {"grey and alpha", 130, 130, PNG_COLOR_TYPE_GRAY_ALPHA, 8, PNG_INTERLACE_NONE, 2},
        {"RGB of 16 bits", 150, 140, PNG_COLOR_TYPE_RGB, 16, PNG_INTERLACE_NONE, 6},
        {"interlaced RGBA", 211, 170, PNG_COLOR_TYPE_RGB_ALPHA, 8, PNG_INTERLACE_ADAM7, 4},
        // Its first pass is 63 columns wide, a column short of the square.
        {"interlaced, its first pass too small", 504, 520, PNG_COLOR_TYPE_RGB, 8, PNG_INTERLACE_ADAM7, 3},
        {"smaller than the square", 20, 31, PNG_COLOR_TYPE_RGB, 8, PNG_INTERLACE_NONE, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PhotoBytes bytes = pngRowsBytes(c.width, c.height, c.colourType, c.bitDepth, c.interlace,
                                              [&](std::uint32_t y, std::uint8_t* row) {
                                                  for (std::uint32_t x = 0; x < c.width; ++x)
                                                      for (int k = 0; k < c.channels; ++k)
                                                          row[x * c.channels + k] = noise(x, y, k);
                                              });
        const RgbaImage whole = wholePng(bytes);
        ASSERT_FALSE(whole.empty());
        const PhotoSquareResult read = PhotoDecoder::squareOf(bytes, 64);
        ASSERT_TRUE(read.square) << read.problem;
        const RgbaImage expected = squarePhoto(whole, 1, 64);
        EXPECT_EQ(read.square->width, expected.width);
        EXPECT_TRUE(read.square->pixels == expected.pixels);
    }
}

// A PNG of width x height whose channel k of pixel (x, y) is sample(x, y, k),
// from 0 to 1, in 8 or 16 bits.
PhotoBytes sampledPng(std::uint32_t width, std::uint32_t height, int colourType, int bitDepth, int interlace,
                      int channels, const std::function<double(std::uint32_t, std::uint32_t, int)>& sample) {
    const int bytes = bitDepth / 8;
    return pngRowsBytes(
        width, height, colourType, bitDepth, interlace, [&](std::uint32_t y, std::uint8_t* row) {
            for (std::uint32_t x = 0; x < width; ++x)
                for (int k = 0; k < channels; ++k) {
                    const auto most = static_cast<double>((1u << bitDepth) - 1);
                    const auto v =
                        static_cast<std::uint32_t>(std::lround(std::clamp(sample(x, y, k), 0.0, 1.0) * most));
                    std::uint8_t* p = row + (std::size_t{x} * channels + k) * bytes;
                    if (bytes == 2) *p++ = static_cast<std::uint8_t>(v >> 8);
                    *p = static_cast<std::uint8_t>(v);
                }
        });
}

// The mean and the largest difference of two squares' channel values.
std::pair<double, int> differenceOf(const RgbaImage& a, const RgbaImage& b) {
    double total = 0;
    int most = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) {
        const int d = std::abs(int{a.pixels[i]} - int{b.pixels[i]});
        total += d;
        most = std::max(most, d);
    }
    return {total / static_cast<double>(a.pixels.size()), most};
}

// An interlaced PNG whose first Adam7 pass (every 8th pixel of every 8th row)
// covers the square is squared from that pass alone: so it is read in the
// memory of a row, and a smooth picture's square is close to the whole one's.
TEST(PhotoDecoder, ALargeInterlacedPngIsSquaredFromItsFirstPass) {
    constexpr int side = 64;
    // Red where the first pass samples, blue elsewhere: the square is all red.
    const PhotoBytes grid = sampledPng(520, 505, PNG_COLOR_TYPE_RGB, 8, PNG_INTERLACE_ADAM7, 3,
                                       [](std::uint32_t x, std::uint32_t y, int k) {
                                           const bool sampled = x % 8 == 0 && y % 8 == 0;
                                           return (sampled ? k == 0 : k == 2) ? 1.0 : 0.0;
                                       });
    const PhotoSquareResult first = PhotoDecoder::squareOf(grid, side);
    ASSERT_TRUE(first.square) << first.problem;
    ASSERT_EQ(first.square->width, side);
    ASSERT_EQ(first.square->height, side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            ASSERT_EQ(std::vector<std::uint8_t>(first.square->at(x, y), first.square->at(x, y) + 4),
                      (std::vector<std::uint8_t>{255, 0, 0, 255}))
                << "at " << x << ", " << y;

    const auto smooth = [](std::uint32_t x, std::uint32_t y, int k) {
        // Alpha stays well above 0, where a small difference would be a large
        // one in the colour it divides.
        const double wave = std::sin(x / 300.0 + k) * std::cos(y / 250.0 - k);
        return k == 3 ? 0.65 + 0.3 * wave : 0.5 + 0.45 * wave;
    };
    const struct {
        const char* name;
        std::uint32_t width, height;
        int colourType, bitDepth, channels;
    } cases[] = {
        {"RGB, the first pass just covering the square", 505, 700, PNG_COLOR_TYPE_RGB, 8, 3},
        {"RGBA, see-through in parts", 900, 640, PNG_COLOR_TYPE_RGB_ALPHA, 8, 4},
        {"grey of 16 bits", 700, 700, PNG_COLOR_TYPE_GRAY, 16, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The whole picture's square: the same pixels, not interlaced, which
        // are read row by row in full.
        const auto png = [&](int interlace) {
            return sampledPng(c.width, c.height, c.colourType, c.bitDepth, interlace, c.channels, smooth);
        };
        const PhotoSquareResult whole = PhotoDecoder::squareOf(png(PNG_INTERLACE_NONE), side);
        ASSERT_TRUE(whole.square) << whole.problem;
        const RgbaImage& expected = *whole.square;
        const PhotoBytes bytes = png(PNG_INTERLACE_ADAM7);
        const PhotoSquareResult read = PhotoDecoder::squareOf(bytes, side);
        ASSERT_TRUE(read.square) << read.problem;
        ASSERT_EQ(read.square->width, expected.width);
        ASSERT_EQ(read.square->height, expected.height);
        const auto [mean, most] = differenceOf(*read.square, expected);
        EXPECT_LT(mean, 1.5);
        EXPECT_LE(most, 4);
    }

    // Cut short within its first pass, it is refused and says so.
    const PhotoBytes noise = sampledPng(
        800, 800, PNG_COLOR_TYPE_RGB, 8, PNG_INTERLACE_ADAM7, 3, [](std::uint32_t x, std::uint32_t y, int k) {
            return ((x * 7919u + y * 104729u + k * 31u) * 2654435761u >> 24) / 255.0;
        });
    const PhotoSquareResult cut =
        PhotoDecoder::squareOf(PhotoBytes(noise.begin(), noise.begin() + 2000), side);
    EXPECT_FALSE(cut.square);
    EXPECT_EQ(cut.problem, "the PNG cannot be decoded: the file ends early");
}

TEST(PhotoFolder, ReadsThePhotosByNameAndSkipsEveryOtherFileWithOneLine) {
    TempFolder dir;
    writeBytes(dir.path / "Grandma.jpg", jpegBytes(quarters(60, 40), 6));
    writeBytes(dir.path / "Dog.png", pngBytes(quarters(30, 30)));
    writeBytes(dir.path / "red car.JPEG", jpegBytes(quarters(30, 30)));
    const PhotoBytes broken = jpegBytes(noisy(128));
    writeBytes(dir.path / "Broken.jpg", PhotoBytes(broken.begin(), broken.begin() + 5000));
    writeBytes(dir.path / "notes.txt", {'m', 'i', 'l', 'k'});
    writeBytes(dir.path / ".hidden.png", pngBytes(quarters(8, 8)));
    fs::create_directory(dir.path / "voices");
    Log log;
    log.setEchoToStderr(false);

    const std::vector<Photo> photos = PhotoFolder().load(dir.path, 0, log);

    std::vector<std::string> names;
    for (const Photo& photo : photos) names.push_back(photo.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Dog", "Grandma", "red car"}));
    EXPECT_EQ(photos[1].square->width, 40);
    EXPECT_EQ(corners(*photos[1].square), "brwg"); // turned upright
    ASSERT_EQ(log.lines().size(), 2u) << ::testing::PrintToString(log.lines());
    EXPECT_EQ(log.lines()[0],
              "photo " + (dir.path / "Broken.jpg").string() + " skipped: the JPEG is cut short");
    EXPECT_EQ(log.lines()[1],
              "photo " + (dir.path / "notes.txt").string() + " skipped: not a JPEG or PNG picture");
}

// A file's name is shown as text: one line, with what could drive the terminal escaped.
TEST(PhotoFolder, AHostileFileNameIsSkippedOnOneLineOfPlainText) {
    TempFolder dir;
    writeBytes(dir.path / "two\nlines\x1B[2J\xE9.png", {'m', 'i', 'l', 'k'});
    Log log;
    log.setEchoToStderr(false);
    EXPECT_TRUE(PhotoFolder().load(dir.path, 0, log).empty());
    ASSERT_EQ(log.lines().size(), 1u) << ::testing::PrintToString(log.lines());
    EXPECT_EQ(log.lines()[0], "photo " + (dir.path / "two\\nlines\\x1B[2J\\xE9.png").string() +
                                  " skipped: not a JPEG or PNG picture");
}

// No more photos are read than a level can deal: those past it would never be
// dealt and cost time at every start. The files that cannot be shown do not count.
TEST(PhotoFolder, ReadsNoMorePhotosThanTheLimitAndSaysSo) {
    TempFolder dir;
    writeBytes(dir.path / "A.png", pngBytes(quarters(8, 8)));
    writeBytes(dir.path / "B.txt", {'x'});
    for (const char* name : {"C.png", "D.png", "E.png"})
        writeBytes(dir.path / name, pngBytes(quarters(8, 8)));
    Log log;
    log.setEchoToStderr(false);
    const std::vector<Photo> photos = PhotoFolder().load(dir.path, 3, log);
    ASSERT_EQ(photos.size(), 3u);
    EXPECT_EQ(photos[2].name, "D");
    ASSERT_EQ(log.lines().size(), 2u) << ::testing::PrintToString(log.lines());
    EXPECT_EQ(log.lines()[1],
              "photos: the first 3 photos of " + dir.path.string() +
                  " by name are used, as many as a level can deal; the other 1 files are not read");
}

// The photos of a folder are decoded on as many threads as the process has
// cores, and give what reading them one by one gives: the first photos by name
// up to the limit, the files left out named in name order, the files past the
// limit neither read nor kept. Every third file is broken, so that the threads
// finish out of order; one core and every core are tried.
TEST(PhotoFolder, ReadingOnEveryCoreGivesThePhotosAndLinesOfReadingOneByOne) {
    const struct {
        const char* what;
        std::size_t limit;
        bool oneCore;
    } cases[] = {
        {"all, every core", 0, false},
        {"a limit, every core", 9, false},
        {"a limit, one core", 9, true},
        {"a limit past the good files, every core", 40, false},
    };
    cpu_set_t everyCore;
    ASSERT_EQ(sched_getaffinity(0, sizeof everyCore, &everyCore), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        std::vector<std::string> good, broken;
        for (int i = 0; i < 30; ++i) {
            const std::string name = "Photo" + std::string(i < 10 ? "0" : "") + std::to_string(i);
            if (i % 3 == 1) {
                writeBytes(dir.path / (name + ".png"), {'n', 'o', 't'});
                broken.push_back(name);
            } else {
                writeBytes(dir.path / (name + ".png"), pngBytes(quarters(16 + 2 * i, 16)));
                good.push_back(name);
            }
        }
        if (c.oneCore) {
            cpu_set_t one;
            CPU_ZERO(&one);
            for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
                if (CPU_ISSET(cpu, &everyCore)) {
                    CPU_SET(cpu, &one);
                    break;
                }
            ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
        }
        Log log;
        log.setEchoToStderr(false);
        const std::vector<Photo> photos = PhotoFolder().load(dir.path, c.limit, log);
        ASSERT_EQ(sched_setaffinity(0, sizeof everyCore, &everyCore), 0);

        const std::size_t shown = c.limit == 0 ? good.size() : std::min(c.limit, good.size());
        ASSERT_EQ(photos.size(), shown);
        for (std::size_t i = 0; i < shown; ++i) EXPECT_EQ(photos[i].name, good[i]);
        // The lines: each broken file before the last photo used, in name order, then the count of the rest.
        std::vector<std::string> expected;
        const std::string last = photos.back().name;
        for (const std::string& name : broken)
            if (c.limit == 0 || c.limit >= good.size() || name < last)
                expected.push_back("photo " + (dir.path / (name + ".png")).string() +
                                   " skipped: not a JPEG or PNG picture");
        const std::size_t read =
            c.limit == 0 || c.limit >= good.size() ? 30 : 3 * (c.limit / 2) + c.limit % 2;
        if (read < 30)
            expected.push_back("photos: the first " + std::to_string(c.limit) + " photos of " +
                               dir.path.string() +
                               " by name are used, as many as a level can deal; the other " +
                               std::to_string(30 - read) + " files are not read");
        EXPECT_EQ(log.lines(), expected);
        // Only the photos used keep their squares for the next start.
        std::size_t kept = 0;
        for (const auto& entry : fs::directory_iterator(PhotoCache(dir.path).shelf("squares")))
            kept += entry.path().extension() == ".square";
        EXPECT_EQ(kept, shown);
    }
}

TEST(PhotoFolder, AMissingFolderHoldsNoPhotosWithoutAWord) {
    TempFolder dir;
    Log log;
    log.setEchoToStderr(false);
    EXPECT_TRUE(PhotoFolder().load(dir.path / "photos", 0, log).empty());
    EXPECT_TRUE(log.lines().empty());
}

// A link to nothing stands for any file that cannot be opened (as root, a
// file without read permission still opens).
TEST(PhotoFolder, AFileThatCannotBeOpenedIsSkippedWithItsName) {
    TempFolder dir;
    fs::create_symlink(dir.path / "gone.png", dir.path / "Gone.png");
    Log log;
    log.setEchoToStderr(false);
    EXPECT_TRUE(PhotoFolder().load(dir.path, 0, log).empty());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(
        log.lines()[0].rfind("photo " + (dir.path / "Gone.png").string() + " skipped: cannot be read", 0), 0u)
        << log.lines()[0];
}

} // namespace
} // namespace pap
