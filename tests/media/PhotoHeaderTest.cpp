/*
 * Checks how the size and orientation of a JPEG or PNG are read from its first bytes, how that
 * orientation is rewritten to upright in place, and how decoded pixels are cropped and turned. The
 * builders assemble headers byte by byte and nest: a TIFF block goes into a JPEG segment or a PNG
 * chunk, so a test can spoil one known byte. Marking needs the header that was read from the same
 * bytes, so those tests read, mark and read again. The square tests use images whose colours name
 * each pixel's own position.
 */
#include "media/PhotoHeader.h"
#include "media/PhotoSquare.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace pap {
namespace {

using Bytes = std::vector<std::uint8_t>;

// High byte first, as JPEG and PNG store numbers. Bits above the low 16 are dropped, so a JPEG
// side must stay below 65536.
void put16(Bytes& b, unsigned v) {
    b.push_back(static_cast<std::uint8_t>(v >> 8));
    b.push_back(static_cast<std::uint8_t>(v));
}
void put32(Bytes& b, std::uint32_t v) {
    put16(b, v >> 16);
    put16(b, v & 0xFFFF);
}

// A TIFF block holding one orientation entry, big or little endian.
Bytes tiffWithOrientation(unsigned orientation, bool little) {
    // The block is 38 bytes: 8 of header, a 2-byte entry count, two entries of 12 and a 4-byte
    // link to the next directory. The orientation entry starts at 22 and its value at 30; the
    // damage tests count on these offsets.
    Bytes b;
    const auto u16 = [&](unsigned v) {
        if (little)
            b.insert(b.end(), {std::uint8_t(v), std::uint8_t(v >> 8)});
        else
            put16(b, v);
    };
    const auto u32 = [&](std::uint32_t v) {
        // The halves change places as well as the bytes within them: 8 is written 08 00 00 00 in
        // little endian and 00 00 00 08 in big endian.
        little ? (u16(v & 0xFFFF), u16(v >> 16)) : (u16(v >> 16), u16(v & 0xFFFF));
    };
    b.insert(b.end(), {std::uint8_t(little ? 'I' : 'M'), std::uint8_t(little ? 'I' : 'M')});
    u16(42);
    u32(8);
    u16(2);
    u16(0x0110), u16(2), u32(4), u32(0); // a camera model, passed over
    // A SHORT fills only the first two bytes of the 4-byte value field, in either byte order, so
    // the padding comes after it.
    u16(0x0112), u16(3), u32(1), u16(orientation), u16(0);
    u32(0);
    return b;
}

// A JPEG header: SOI, an EXIF block when given, a frame header, then SOS.
Bytes jpegHeader(std::uint32_t width, std::uint32_t height, const Bytes& tiff = {}) {
    Bytes b = {0xFF, 0xD8};
    b.insert(b.end(), {0xFF, 0xE0});
    // A segment's length counts its own two bytes but not the marker: 2 + 14 bytes of data.
    put16(b, 16);
    b.insert(b.end(), {'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0});
    if (!tiff.empty()) {
        b.insert(b.end(), {0xFF, 0xE1});
        // The 8 is the length field's 2 bytes and the 6 of the Exif signature; a 38-byte block
        // gives 46.
        put16(b, static_cast<unsigned>(tiff.size() + 8));
        b.insert(b.end(), {'E', 'x', 'i', 'f', 0, 0});
        b.insert(b.end(), tiff.begin(), tiff.end());
    }
    b.insert(b.end(), {0xFF, 0xFF, 0xC2}); // a fill byte, then a progressive frame
    // 2 for the length, 1 for the precision, 4 for the sides and 10 for the three components. The
    // height comes before the width.
    put16(b, 17);
    b.push_back(8);
    put16(b, height);
    put16(b, width);
    b.insert(b.end(), {3, 1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1});
    b.insert(b.end(), {0xFF, 0xDA});
    return b;
}

Bytes pngHeader(std::uint32_t width, std::uint32_t height) {
    Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Two sides of 4 bytes and the five single bytes after them. With signature, length, type and
    // checksum the whole header is 33 bytes.
    put32(b, 13);
    b.insert(b.end(), {'I', 'H', 'D', 'R'});
    put32(b, width);
    put32(b, height);
    b.insert(b.end(), {8, 6, 0, 0, 0});
    put32(b, 0); // CRC, not read here
    return b;
}

Bytes withChunk(Bytes png, const char* type, const Bytes& data) {
    // The length counts the data alone, not the type or the checksum. The checksum is left at 0,
    // so reading a header must not depend on it.
    put32(png, static_cast<std::uint32_t>(data.size()));
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    put32(png, 0);
    return png;
}

// A JPEG header with a second EXIF block after the first.
Bytes withSecondExif(Bytes jpeg, const Bytes& tiff) {
    // The SOI marker, then the JFIF segment's marker and its 16 bytes. The given header must
    // already hold an EXIF block, because the bytes at this offset are taken as one.
    const std::size_t firstExif = 2 + 2 + 16;
    // Skips the marker and the length stored after it: with a 38-byte block, 20 + 2 + 46 = 68.
    const std::size_t after = firstExif + 2 + (std::size_t{jpeg[firstExif + 2]} << 8 | jpeg[firstExif + 3]);
    Bytes segment = {0xFF, 0xE1};
    put16(segment, static_cast<unsigned>(tiff.size() + 8));
    segment.insert(segment.end(), {'E', 'x', 'i', 'f', 0, 0});
    segment.insert(segment.end(), tiff.begin(), tiff.end());
    jpeg.insert(jpeg.begin() + static_cast<std::ptrdiff_t>(after), segment.begin(), segment.end());
    return jpeg;
}

TEST(PhotoHeader, ReadsSizeAndOrientationOfJpegAndPng) {
    struct Case {
        const char* what;
        Bytes bytes;
        PhotoHeader::Kind kind;
        std::uint32_t width, height;
        int orientation;
    };
    // The sides differ, so a swap of width and height would show. They are expected as stored,
    // even for orientations 6 and 8, which turn the picture a quarter. An orientation of 9 is
    // outside 1 to 8 and counts as 1.
    const Case cases[] = {
        {"JPEG without EXIF", jpegHeader(640, 480), PhotoHeader::Kind::Jpeg, 640, 480, 1},
        {"JPEG, EXIF big endian", jpegHeader(640, 480, tiffWithOrientation(6, false)),
         PhotoHeader::Kind::Jpeg, 640, 480, 6},
        {"JPEG, EXIF little endian", jpegHeader(300, 200, tiffWithOrientation(8, true)),
         PhotoHeader::Kind::Jpeg, 300, 200, 8},
        {"JPEG, orientation out of range", jpegHeader(300, 200, tiffWithOrientation(9, true)),
         PhotoHeader::Kind::Jpeg, 300, 200, 1},
        {"JPEG, two EXIF blocks: the first, as decoders read it",
         withSecondExif(jpegHeader(300, 200, tiffWithOrientation(6, true)), tiffWithOrientation(3, false)),
         PhotoHeader::Kind::Jpeg, 300, 200, 6},
        {"PNG", pngHeader(7, 5), PhotoHeader::Kind::Png, 7, 5, 1},
        {"PNG with eXIf", withChunk(pngHeader(7, 5), "eXIf", tiffWithOrientation(3, false)),
         PhotoHeader::Kind::Png, 7, 5, 3},
        {"PNG, eXIf after the image data is not read",
         withChunk(withChunk(pngHeader(7, 5), "IDAT", {1, 2}), "eXIf", tiffWithOrientation(3, false)),
         PhotoHeader::Kind::Png, 7, 5, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PhotoHeaderResult read = readPhotoHeader(c.bytes);
        ASSERT_TRUE(read.header) << read.problem;
        EXPECT_EQ(read.header->kind, c.kind);
        EXPECT_EQ(read.header->width, c.width);
        EXPECT_EQ(read.header->height, c.height);
        EXPECT_EQ(read.header->orientation, c.orientation);
    }
}

TEST(PhotoHeader, RefusesWhatIsNoPhotoWithTheReason) {
    const Bytes jpeg = jpegHeader(640, 480);
    const Bytes png = pngHeader(7, 5);
    struct Case {
        const char* what;
        Bytes bytes;
        const char* problem;
    };
    // Each picture is broken in one place, so its reason can be told apart. The PNG cut at 20
    // bytes still has its whole width, at 16 to 19, but no height. A segment length of 1 cannot
    // even cover the length field itself.
    const Case cases[] = {
        {"empty", {}, "not a JPEG or PNG picture"},
        {"text", {'h', 'e', 'l', 'l', 'o'}, "not a JPEG or PNG picture"},
        {"JPEG cut in its first segment", Bytes(jpeg.begin(), jpeg.begin() + 10),
         "the JPEG header is cut short"},
        {"JPEG ending before its frame", {0xFF, 0xD8, 0xFF, 0xD9}, "the JPEG has no frame header"},
        {"JPEG with a zero width", jpegHeader(0, 480), "the JPEG header gives no size"},
        {"JPEG with a segment length below 2", {0xFF, 0xD8, 0xFF, 0xE0, 0, 1}, "the JPEG header is damaged"},
        {"PNG cut in IHDR", Bytes(png.begin(), png.begin() + 20), "the PNG header is cut short"},
        {"PNG with a zero height", pngHeader(7, 0), "the PNG header gives no size"},
        {"PNG beyond 2^31 wide", pngHeader(0x80000000u, 5), "the PNG header is damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PhotoHeaderResult read = readPhotoHeader(c.bytes);
        EXPECT_FALSE(read.header);
        EXPECT_EQ(read.problem, c.problem);
    }
}

// Every cut of a header, and every byte of it changed, is read safely (the
// sanitizer build holds the reads to the bytes given).
TEST(PhotoHeader, AnyCutOrChangeOfAHeaderIsSafe) {
    const Bytes headers[] = {jpegHeader(640, 480, tiffWithOrientation(6, true)),
                             withChunk(pngHeader(7, 5), "eXIf", tiffWithOrientation(6, false))};
    for (const Bytes& whole : headers) {
        for (std::size_t cut = 0; cut < whole.size(); ++cut) {
            // A cut may still leave enough to read, so either result is allowed, but a refusal
            // must give a reason.
            const PhotoHeaderResult read = readPhotoHeader(std::span(whole).first(cut));
            EXPECT_TRUE(read.header || !read.problem.empty());
        }
        for (std::size_t at = 0; at < whole.size(); ++at)
            for (std::uint8_t value : {0x00, 0x01, 0x7F, 0xFF}) {
                Bytes changed = whole;
                changed[at] = value;
                const PhotoHeaderResult read = readPhotoHeader(changed);
                // Marking may find no orientation entry to rewrite, so its result is not checked.
                // The header must then read as upright already, which the second reading shows.
                if (read.header) {
                    EXPECT_GE(read.header->orientation, 1);
                    markStoredUpright(changed, *read.header); // writes only inside the file
                    const PhotoHeaderResult again = readPhotoHeader(changed);
                    ASSERT_TRUE(again.header);
                    EXPECT_EQ(again.header->orientation, 1);
                }
            }
    }
}

TEST(PhotoHeader, DamagedExifGivesTheUprightOrientation) {
    Bytes pointsOut = tiffWithOrientation(6, false);
    // The low byte of the big endian offset at 4 to 7, which now points past the block's 38 bytes.
    pointsOut[7] = 200; // the first directory beyond the block
    Bytes cutInItsEntry = tiffWithOrientation(6, true);
    // Ends the orientation entry after its tag, type and half its count, two bytes before the
    // value.
    cutInItsEntry.resize(8 + 2 + 12 + 6);
    Bytes notAShort = tiffWithOrientation(6, false);
    // The low byte of the big endian type field, which held 3 for SHORT.
    notAShort[8 + 2 + 12 + 3] = 4; // a LONG
    for (const Bytes& tiff : {pointsOut, cutInItsEntry, notAShort, Bytes{'M', 'M', 0, 42}})
        EXPECT_EQ(exifOrientation(tiff), 1);
    // An undamaged block from the same builder gives its own value, so the 1s above come from the
    // damage.
    EXPECT_EQ(exifOrientation(tiffWithOrientation(5, true)), 5);
}

// The checksum a PNG chunk at chunkAt (its length field) must carry.
std::uint32_t chunkCrc(const Bytes& png, std::size_t chunkAt, std::size_t length) {
    // The standard CRC-32, bit by bit, over the chunk's type and data but not its length: 4 + 38 =
    // 42 bytes for the eXIf chunk here.
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = chunkAt + 4; i < chunkAt + 8 + length; ++i) {
        crc ^= png[i];
        // The subtraction gives all ones when the low bit is set and 0 otherwise, so the
        // polynomial is mixed in only for a set bit.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

TEST(PhotoHeader, AFileMarkedUprightReadsUprightAndOtherwiseTheSame) {
    const Bytes tiffBig = tiffWithOrientation(6, false), tiffLittle = tiffWithOrientation(3, true);
    // The eXIf chunk goes in before IDAT, since one after the image data is not read.
    const Bytes files[] = {jpegHeader(640, 480, tiffBig), jpegHeader(640, 480, tiffLittle),
                           withChunk(withChunk(pngHeader(7, 5), "eXIf", tiffBig), "IDAT", {1, 2})};
    for (const Bytes& original : files) {
        Bytes file = original;
        const PhotoHeader before = *readPhotoHeader(file).header;
        // A file that was upright from the start would prove nothing about the marking.
        ASSERT_NE(before.orientation, 1);
        ASSERT_TRUE(markStoredUpright(file, before));
        const PhotoHeader after = *readPhotoHeader(file).header;
        EXPECT_EQ(after.orientation, 1);
        EXPECT_EQ(after.width, before.width);
        EXPECT_EQ(after.height, before.height);
        std::size_t changed = 0;
        for (std::size_t i = 0; i < file.size(); ++i) changed += file[i] != original[i];
        if (before.kind == PhotoHeader::Kind::Jpeg) {
            EXPECT_EQ(changed, 1u); // only the value's low byte: 6 or 3 becomes 1
        } else {
            // The eXIf chunk's checksum is right again, or a decoder would drop the chunk or the file.
            const auto& tag = *after.orientationTag;
            // Past the length and type fields and the data: the chunk starts at 33, so its
            // checksum lies at 33 + 8 + 38 = 79.
            const std::size_t crcAt = tag.chunkAt + 8 + tag.chunkLength;
            const std::uint32_t crc = std::uint32_t{file[crcAt]} << 24 |
                                      std::uint32_t{file[crcAt + 1]} << 16 |
                                      std::uint32_t{file[crcAt + 2]} << 8 | file[crcAt + 3];
            EXPECT_EQ(crc, chunkCrc(file, tag.chunkAt, tag.chunkLength));
        }
    }
    Bytes plain = jpegHeader(640, 480);
    // With no EXIF block there is no value to rewrite: the answer is false and the bytes stay as
    // they were.
    EXPECT_FALSE(markStoredUpright(plain, *readPhotoHeader(plain).header));
    EXPECT_EQ(plain, jpegHeader(640, 480));
}

TEST(PhotoHeader, TheHeadOfAFileRefusesWhatItAlreadyCan) {
    const Bytes huge = jpegHeader(8000, 6000);
    const Bytes photo = jpegHeader(640, 480);
    const Bytes text = {'m', 'i', 'l', 'k', ',', ' ', 'b', 'r', 'e', 'a', 'd'};
    struct Case {
        const char* what;
        Bytes head;
        std::uintmax_t fileBytes;
        std::string problem; // the start of it; empty: read the whole file
    };
    // The same 12 bytes are judged by the file's size: in a file of 50,000 the rest may complete
    // the header, in one of 12 nothing more can come. One byte over the size limit is refused,
    // though both figures in the message round to 200 MB.
    const Case cases[] = {
        {"a photo", photo, 50'000, ""},
        {"not a photo", text, text.size(), "not a JPEG or PNG picture"},
        {"48 megapixels", huge, 9'000'000, "48.0 megapixels (8000 x 6000), more than the 40.0"},
        {"a file too large", photo, PhotoHeader::mostFileBytes + 1,
         "the file is 200 MB, more than the 200 MB"},
        {"a head cut short in a longer file", Bytes(photo.begin(), photo.begin() + 12), 50'000, ""},
        {"a whole file cut short", Bytes(photo.begin(), photo.begin() + 12), 12,
         "the JPEG header is cut short"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string problem = photoHeadProblem(c.head, c.fileBytes);
        EXPECT_EQ(problem.substr(0, c.problem.size()), c.problem);
        // An empty expected text matches the start of anything, so this check is what catches a
        // problem reported for a good head.
        EXPECT_EQ(problem.empty(), c.problem.empty()) << problem;
    }
}

RgbaImage numbered(int width, int height) {
    // Each pixel's red is its column, green its row: a turn shows where each went.
    RgbaImage image;
    image.width = width, image.height = height;
    image.pixels.resize(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = image.at(x, y);
            // The casts wrap at 256, so positions stay distinct only up to 256 a side.
            p[0] = static_cast<std::uint8_t>(x), p[1] = static_cast<std::uint8_t>(y), p[2] = 0, p[3] = 255;
        }
    return image;
}

TEST(PhotoSquare, TurnsEachOrientationUpright) {
    // Where the stored pixel (0, 0), the file's first, shows once upright on a 3 x 3 square.
    struct Case {
        int orientation;
        int x, y;
    };
    // Orientations 1 and 5, 2 and 6, 3 and 7, 4 and 8 send this pixel to the same corner. The
    // corner alone cannot tell a flip from a turn; for 6 and 8 the checks of a whole column below
    // do.
    const Case cases[] = {{1, 0, 0}, {2, 2, 0}, {3, 2, 2}, {4, 0, 2},
                          {5, 0, 0}, {6, 2, 0}, {7, 2, 2}, {8, 0, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orientation);
        const RgbaImage turned = orientSquare(numbered(3, 3), c.orientation);
        // Only the stored pixel (0, 0) has both red and green at 0.
        EXPECT_EQ(turned.at(c.x, c.y)[0], 0);
        EXPECT_EQ(turned.at(c.x, c.y)[1], 0);
    }
    // A quarter clockwise (6): the stored top row becomes the right column, top down.
    const RgbaImage six = orientSquare(numbered(3, 3), 6);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(six.at(2, i)[0], i) << i;
    // A quarter counter-clockwise (8): the stored top row becomes the left column, bottom up.
    const RgbaImage eight = orientSquare(numbered(3, 3), 8);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(eight.at(0, 2 - i)[0], i) << i;
}

TEST(PhotoSquare, CropsTheCentredSquareAndScalesItOnce) {
    // 10 x 4: the centred square is columns 3 to 6.
    const RgbaImage square = squarePhoto(numbered(10, 4), 1, 100);
    ASSERT_EQ(square.width, 4); // a small photo is not enlarged
    ASSERT_EQ(square.height, 4);
    // Red gives the source column: (10 - 4) / 2 = 3 columns are cut from each side, while all 4
    // rows stay.
    EXPECT_EQ(square.at(0, 0)[0], 3);
    EXPECT_EQ(square.at(3, 3)[0], 6);
    EXPECT_EQ(square.at(3, 3)[1], 3);
    // Reduced by averaging: 8 x 8 to 2 x 2, each pixel the mean of a 4 x 4 block.
    const RgbaImage reduced = squarePhoto(numbered(8, 12), 1, 2);
    ASSERT_EQ(reduced.width, 2);
    // Columns 0 to 3 average 1.5, which a byte cannot hold; the tolerance accepts 1 or 2.
    EXPECT_NEAR(reduced.at(0, 0)[0], 1.5, 0.51);
    // The lower block covers rows 6 to 9 of the photo, whose mean is 7.5.
    EXPECT_NEAR(reduced.at(1, 1)[1], 2 + 5.5, 0.51); // rows 2 to 9 are the square
}

} // namespace
} // namespace pap
