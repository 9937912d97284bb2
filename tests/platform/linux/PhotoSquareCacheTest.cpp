// The squares of the family's photos kept beside them: a second start reads the
// kept squares instead of the photos, a changed photo is read again, a damaged
// entry is named and made again, and a folder that cannot be written still
// shows every photo.

#include "platform/Log.h"
#include "platform/linux/PhotoCache.h"
#include "platform/linux/PhotoFolder.h"
#include "support/PhotoFiles.h"
#include "support/TestWorld.h"
#include "support/VoiceFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>

namespace pap {
namespace {

namespace fs = std::filesystem;
using namespace pap::testing;
using test::TempDir;

// The colour in the middle of a square, roughly (JPEG is lossy).
char middleColour(const RgbaImage& image) {
    const std::uint8_t* p = image.at(image.width / 2, image.height / 2);
    if (p[0] > 200 && p[1] < 60 && p[2] < 60) return 'r';
    if (p[0] < 60 && p[1] > 200 && p[2] < 60) return 'g';
    if (p[0] < 60 && p[1] < 60 && p[2] > 200) return 'b';
    return '?';
}

std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

RgbaImage plain(std::array<std::uint8_t, 3> colour) {
    return paintedImage(48, 36, [colour](int, int) { return colour; });
}

struct PhotoWorld {
    TempDir dir;
    Log log;
    PhotoWorld() {
        log.setEchoToStderr(false);
        fs::create_directories(photos());
        writeBytes(photos() / "Grandma.png", pngBytes(plain({255, 0, 0})));
        writeBytes(photos() / "Mamie Françoise.jpg", jpegBytes(plain({0, 0, 255})));
    }
    fs::path photos() const { return dir.path() / "photos"; }
    fs::path squares() const { return PhotoCache(photos()).shelf("squares"); }
    std::vector<Photo> load() { return PhotoFolder().load(photos(), 0, log); }
    std::string colours() {
        std::string out;
        for (const Photo& photo : load()) out += middleColour(*photo.square);
        return out;
    }
    std::size_t linesWith(const std::string& words) const {
        const auto lines = log.lines();
        return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.find(words) != std::string::npos;
        }));
    }
};

TEST(PhotoSquareCache, ASecondReadTakesTheKeptSquaresUntilAPhotoChanges) {
    PhotoWorld w;
    ASSERT_EQ(w.colours(), "rb");
    const auto entries = filesIn(w.squares());
    ASSERT_EQ(entries.size(), 2u);
    for (const auto& [name, written] : entries) // named by a hash, never by the photo's name
        EXPECT_TRUE(std::regex_match(name, std::regex("[0-9a-f]{16}\\.square"))) << name;

    // The photo made unreadable, its size and time kept: the kept square shows,
    // so the photo was not decoded again.
    const fs::path grandma = w.photos() / "Grandma.png";
    const auto size = fs::file_size(grandma);
    const auto time = fs::last_write_time(grandma);
    writeBytes(grandma, PhotoBytes(size, 0x55));
    fs::last_write_time(grandma, time);
    EXPECT_EQ(w.colours(), "rb");
    EXPECT_EQ(filesIn(w.squares()), entries); // nothing written again
    EXPECT_TRUE(w.log.lines().empty()) << ::testing::PrintToString(w.log.lines());

    // Changed as a parent would change it: read again, and its old entry goes.
    writeBytes(grandma, pngBytes(plain({0, 255, 0})));
    EXPECT_EQ(w.colours(), "gb");
    const auto now = filesIn(w.squares());
    EXPECT_EQ(now.size(), 2u);
    EXPECT_EQ(std::count_if(now.begin(), now.end(), [&](const auto& e) { return entries.contains(e.first); }),
              1);

    // A renamed photo is a new entry too.
    fs::rename(grandma, w.photos() / "Granny.png");
    EXPECT_EQ(w.colours(), "gb");
    EXPECT_EQ(filesIn(w.squares()).size(), 2u);
}

TEST(PhotoSquareCache, ADamagedEntryIsNamedInOneLineAndMadeAgain) {
    struct Case {
        const char* what;
        std::function<void(std::string& bytes)> damage;
        const char* reason;
    };
    const Case cases[] = {
        {"a pixel changed", [](std::string& b) { b[b.size() - 100] ^= 0x40; }, "checksum"},
        {"cut short", [](std::string& b) { b.resize(b.size() / 2); }, "cut short in its pixels"},
        {"longer", [](std::string& b) { b += "more"; }, "more bytes than its pictures"},
        {"not an entry at all", [](std::string& b) { b.replace(0, 8, "GIF89a.."); },
         "not a file of kept pixels"},
        // The width's second byte, after the picture's key.
        {"a square larger than a photo's", [](std::string& b) { b[b.find("square") + 7] = 0x7f; }, "a side"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PhotoWorld w;
        ASSERT_EQ(w.colours(), "rb");
        const auto entries = filesIn(w.squares());
        for (const auto& [name, written] : entries) {
            const fs::path entry = w.squares() / name;
            std::string bytes = readAll(entry);
            c.damage(bytes);
            std::ofstream(entry, std::ios::binary | std::ios::trunc) << bytes;
        }
        EXPECT_EQ(w.colours(), "rb"); // read from the photos
        EXPECT_EQ(w.linesWith("is damaged"), 2u) << ::testing::PrintToString(w.log.lines());
        EXPECT_EQ(w.linesWith(c.reason), 2u) << ::testing::PrintToString(w.log.lines());
        EXPECT_EQ(w.linesWith((w.photos() / "Grandma.png").string()), 1u);
        EXPECT_EQ(w.colours(), "rb"); // and kept whole again: no further line
        EXPECT_EQ(w.linesWith("is damaged"), 2u);
        EXPECT_EQ(filesIn(w.squares()).size(), 2u);
    }
}

// A start after an update finds squares an earlier version kept, in a format
// of its own: each is made again and kept anew, quietly (a debug line, no
// warning on the player's terminal), and nothing else in the folder is touched.
TEST(PhotoSquareCache, ASquareAnEarlierVersionKeptIsMadeAgainQuietly) {
    PhotoWorld w;
    ASSERT_EQ(w.colours(), "rb");
    const auto entries = filesIn(w.squares());
    for (const auto& [name, written] : entries) {
        // As the earlier version wrote it: its magic, then a header and the pixels.
        std::string earlier = "PAPSQR1\n" + std::string(20, '\x01') + readAll(w.squares() / name).substr(40);
        std::ofstream(w.squares() / name, std::ios::binary | std::ios::trunc) << earlier;
    }
    const fs::path other = w.squares() / "a note.txt";
    std::ofstream(other) << "someone else's";
    w.log.takeNew();
    w.log.setEchoToStderr(true);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(w.colours(), "rb");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(w.linesWith("earlier version; the photo is read again"), 2u)
        << ::testing::PrintToString(w.log.lines());
    EXPECT_EQ(w.linesWith("is damaged"), 0u);
    for (const auto& [name, written] : filesIn(w.squares()))
        if (name != "a note.txt") {
            EXPECT_TRUE(readAll(w.squares() / name).starts_with("PAPKEPT1")) << name;
        }
    EXPECT_EQ(filesIn(w.squares()).size(), entries.size() + 1);
    EXPECT_EQ(readAll(other), "someone else's");
    // Kept anew: the next start reads them without a line.
    w.log.takeNew();
    EXPECT_EQ(w.colours(), "rb");
    EXPECT_TRUE(w.log.takeNew().empty());
}

// As root no permission keeps the game out, so the hidden folder is taken by a
// plain file: the squares cannot be kept however the game is run.
TEST(PhotoSquareCache, AFolderThatCannotBeWrittenShowsEveryPhotoWithOneLine) {
    PhotoWorld w;
    std::ofstream(w.photos() / PhotoCache::folderName) << "not a folder";
    EXPECT_EQ(w.colours(), "rb");
    EXPECT_EQ(w.colours(), "rb");
    EXPECT_EQ(w.linesWith("photos: the photos folder cannot be written"), 2u) // one line a start
        << ::testing::PrintToString(w.log.lines());
    EXPECT_EQ(w.log.lines().size(), 2u);
}

} // namespace
} // namespace pap
