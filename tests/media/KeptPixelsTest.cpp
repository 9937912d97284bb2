// The one file format of kept pixels: what is written is read back as it was,
// and a file that is damaged, cut short, or lies about its sizes is refused
// with its reason, never read as a wrong picture and never allowed to take
// memory by its sizes alone; a file an earlier version kept is told apart.

#include "media/KeptPixels.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <limits>

namespace pap {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Outcome = KeptPixelsRead::Outcome;

constexpr KeptPixelsLimits limits{1 << 20, 64};

RgbaImage numbered(int width, int height, int seed) {
    RgbaImage image{width, height, Bytes(static_cast<std::size_t>(width) * height * 4)};
    for (std::size_t i = 0; i < image.pixels.size(); ++i)
        image.pixels[i] = static_cast<std::uint8_t>(seed + i * 13);
    return image;
}

KeptPixels sample() {
    return {
        "program 1; fonts 2",
        {{"tile|dog|64", numbered(3, 2, 1)}, {"one", numbered(1, 1, 2)}, {"text|Zoë 🐶", numbered(5, 7, 3)}}};
}

bool same(const KeptPixels& a, const KeptPixels& b) {
    if (a.identity != b.identity || a.pictures.size() != b.pictures.size()) return false;
    for (std::size_t i = 0; i < a.pictures.size(); ++i) {
        const auto& [keyA, imageA] = a.pictures[i];
        const auto& [keyB, imageB] = b.pictures[i];
        if (keyA != keyB || imageA.width != imageB.width || imageA.height != imageB.height ||
            imageA.pixels != imageB.pixels)
            return false;
    }
    return true;
}

void putWord(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// The file's checksum made good again after a change, so that what is checked
// is the change itself.
Bytes sealed(Bytes b) {
    const std::uint64_t sum = keptPixelsChecksum(std::span(b).first(b.size() - 8));
    for (int i = 0; i < 8; ++i) b[b.size() - 8 + i] = static_cast<std::uint8_t>(sum >> (8 * i));
    return b;
}

// Where the fields of the sample's first picture lie.
constexpr std::size_t identityAt = 8, countAt = identityAt + 4 + 18, firstKeyAt = countAt + 4;
constexpr std::size_t firstWidthAt = firstKeyAt + 4 + 11, firstHeightAt = firstWidthAt + 4;

void writeFile(const std::filesystem::path& file, const Bytes& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TEST(KeptPixels, WhatIsWrittenIsReadBackAsItWas) {
    const Bytes bytes = encodeKeptPixels(sample());
    ASSERT_EQ(bytes[countAt], 3); // the layout the cases below rely on
    ASSERT_EQ(bytes[firstWidthAt], 3);
    const KeptPixelsRead read = decodeKeptPixels(bytes, limits);
    ASSERT_EQ(read.outcome, Outcome::Read) << read.problem;
    EXPECT_TRUE(same(read.contents, sample()));
    EXPECT_EQ(encodeKeptPixels(read.contents), bytes); // one way to write a file

    for (const KeptPixels& edge : {KeptPixels{}, KeptPixels{"", {{"", numbered(1, 1, 9)}}}}) {
        const KeptPixelsRead again = decodeKeptPixels(encodeKeptPixels(edge), limits);
        ASSERT_EQ(again.outcome, Outcome::Read) << again.problem;
        EXPECT_TRUE(same(again.contents, edge));
    }

    test::TempDir dir;
    writeFile(dir.path() / "kept", bytes);
    const KeptPixelsRead fromFile = readKeptPixels(dir.path() / "kept", limits);
    ASSERT_EQ(fromFile.outcome, Outcome::Read) << fromFile.problem;
    EXPECT_TRUE(same(fromFile.contents, sample()));
    EXPECT_EQ(readKeptPixels(dir.path() / "none", limits).outcome, Outcome::None);
}

TEST(KeptPixels, ADamagedFileIsRefusedWithWhatIsWrong) {
    const Bytes good = encodeKeptPixels(sample());
    const auto cut = [&](std::size_t size) {
        return Bytes(good.begin(), good.begin() + static_cast<long>(size));
    };
    const auto with = [&](const std::function<void(Bytes&)>& change) {
        Bytes b = good;
        change(b);
        return b;
    };
    const auto huge = std::numeric_limits<std::uint32_t>::max();
    struct Case {
        const char* what;
        Bytes bytes;
        const char* problem;
        KeptPixelsLimits limits = ::pap::limits;
    };
    const Case cases[] = {
        {"empty", {}, "cut short in its header"},
        {"its magic cut short", cut(5), "cut short in its header"},
        {"cut in its identity", cut(identityAt + 10), "cut short in its header"},
        {"cut before its count", cut(countAt + 2), "cut short in its header"},
        {"cut in a key", cut(firstKeyAt + 6), "picture 0 is cut short in its key or size"},
        {"cut in the pixels", cut(good.size() / 2), "picture 2 is cut short in its pixels"},
        {"its checksum cut short", cut(good.size() - 3), "cut short: its checksum is missing"},
        {"a byte more", with([](Bytes& b) { b.push_back(0); }), "more bytes than its pictures"},
        {"a pixel changed", with([](Bytes& b) { b[b.size() - 20] ^= 0x10; }), "its checksum does not match"},
        {"the checksum changed", with([](Bytes& b) { b.back() ^= 1; }), "its checksum does not match"},
        {"not kept pixels at all", Bytes(good.size(), 'x'), "not a file of kept pixels"},
        // The sizes changed, the checksum made good: the sizes themselves are refused.
        {"no width", sealed(with([](Bytes& b) { putWord(b, firstWidthAt, 0); })),
         "picture 0 is 0 x 2 pixels"},
        {"wider than a cache allows", sealed(with([](Bytes& b) { putWord(b, firstWidthAt, 65); })),
         "picture 0 is 65 x 2 pixels, not 1 to 64 a side"},
        {"more pixels than the file holds", sealed(with([](Bytes& b) { putWord(b, firstHeightAt, 40); })),
         "picture 0 is cut short in its pixels"},
        {"one picture fewer than the file holds", sealed(with([](Bytes& b) { putWord(b, countAt, 2); })),
         "more bytes than its pictures"},
        // Sizes that would ask for gigabytes, in a file of a few hundred bytes.
        {"huge sides",
         sealed(with([&](Bytes& b) { putWord(b, firstWidthAt, 65536), putWord(b, firstHeightAt, 65536); })),
         "picture 0 is cut short in its pixels",
         {1 << 20, huge}},
        {"sides past any cache's",
         sealed(with([&](Bytes& b) { putWord(b, firstWidthAt, huge), putWord(b, firstHeightAt, huge); })),
         "not 1 to 65536 a side",
         {1 << 20, huge}},
        // 2^31 x 2^31 x 4 bytes is 2^64: counted carelessly, no bytes at all.
        {"sides whose bytes wrap round",
         sealed(with(
             [&](Bytes& b) { putWord(b, firstWidthAt, 1u << 31), putWord(b, firstHeightAt, 1u << 31); })),
         "picture 0 is",
         {1 << 20, huge}},
        {"a huge count", sealed(with([&](Bytes& b) { putWord(b, countAt, huge); })),
         "picture 3 is cut short in its key or size"},
        {"a huge identity", sealed(with([&](Bytes& b) { putWord(b, identityAt, huge); })),
         "cut short in its header"},
        {"a huge key", sealed(with([&](Bytes& b) { putWord(b, firstKeyAt, huge); })),
         "picture 0 is cut short in its key or size"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const KeptPixelsRead read = decodeKeptPixels(c.bytes, c.limits);
        EXPECT_EQ(read.outcome, Outcome::Damaged);
        EXPECT_NE(read.problem.find(c.problem), std::string::npos) << read.problem;
        EXPECT_TRUE(read.contents.pictures.empty());
        EXPECT_TRUE(read.contents.identity.empty());
    }
}

TEST(KeptPixels, ADuplicatedKeyIsRefused) {
    KeptPixels twice = sample();
    twice.pictures[2].first = twice.pictures[0].first;
    const KeptPixelsRead read = decodeKeptPixels(encodeKeptPixels(twice), limits);
    EXPECT_EQ(read.outcome, Outcome::Damaged);
    EXPECT_EQ(read.problem, "the key of picture 2 is there twice");
}

// A checksum that passed over any byte would let that byte be damaged unseen.
TEST(KeptPixels, EveryBitOfTheFileIsChecked) {
    const Bytes good = encodeKeptPixels(sample());
    for (std::size_t at = 0; at < good.size(); ++at)
        for (int bit = 0; bit < 8; ++bit) {
            Bytes b = good;
            b[at] ^= static_cast<std::uint8_t>(1 << bit);
            ASSERT_NE(decodeKeptPixels(b, limits).outcome, Outcome::Read) << "byte " << at << ", bit " << bit;
        }
}

TEST(KeptPixels, AFileOfAnEarlierVersionIsOutdatedNotDamaged) {
    struct Case {
        const char* magic;
        const char* problem;
    };
    const Case cases[] = {
        {"PAPPIX01", "the window's pictures of an earlier version"},
        {"PAPSQR1\n", "a photo's square of an earlier version"},
        {"PAPKEPT7", "kept pixels of another version"},
    };
    test::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.magic);
        // Its magic, then what the test makes of the rest: it is never judged.
        Bytes b(c.magic, c.magic + 8);
        b.resize(300, 0xEE);
        const KeptPixelsRead read = decodeKeptPixels(b, limits);
        EXPECT_EQ(read.outcome, Outcome::Outdated);
        EXPECT_EQ(read.problem, c.problem);
        // From a file, even one larger than a kept file may be.
        b.resize(limits.mostFileBytes + 1);
        writeFile(dir.path() / "earlier", b);
        EXPECT_EQ(readKeptPixels(dir.path() / "earlier", limits).outcome, Outcome::Outdated);
    }
}

TEST(KeptPixels, AFileLargerThanAllowedIsNotReadAtAll) {
    test::TempDir dir;
    Bytes b = encodeKeptPixels(sample());
    b.resize(limits.mostFileBytes + 1);
    writeFile(dir.path() / "large", b);
    const KeptPixelsRead read = readKeptPixels(dir.path() / "large", limits);
    EXPECT_EQ(read.outcome, Outcome::Damaged);
    EXPECT_EQ(read.problem, "1048577 bytes long, more than the 1048576 it may be");
}

// As root a file's permissions keep nothing out, so the file is a folder: it
// cannot be read however the test is run.
TEST(KeptPixels, AFileThatCannotBeReadIsDamagedWithTheReason) {
    test::TempDir dir;
    std::filesystem::create_directory(dir.path() / "a folder");
    const KeptPixelsRead read = readKeptPixels(dir.path() / "a folder", limits);
    EXPECT_EQ(read.outcome, Outcome::Damaged);
    EXPECT_EQ(read.problem, "not a file");
}

} // namespace
} // namespace pap
