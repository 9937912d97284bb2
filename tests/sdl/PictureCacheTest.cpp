// The pictures of the first frame kept across starts: what is kept comes back
// as it was made, a damaged or foreign file is never used, and a window drawn
// from the cache shows exactly what a freshly drawn one does.

#include "WindowSession.h"

#include "frontend/sdl/PictureCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace pap::test {
namespace {

RgbaImage image(int width, int height, std::uint8_t seed) {
    RgbaImage out;
    out.width = width;
    out.height = height;
    out.pixels.resize(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < out.pixels.size(); ++i)
        out.pixels[i] = static_cast<std::uint8_t>(seed + i * 7);
    return out;
}

bool same(const RgbaImage& a, const RgbaImage& b) {
    return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
}

std::vector<char> bytesOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void writeFileBytes(const std::filesystem::path& file, const std::vector<char>& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<long>(bytes.size()));
}

// A picture the test never expects to be made: it was kept.
const auto unexpected = [] {
    ADD_FAILURE() << "made again, though it was kept";
    return RgbaImage{};
};

TEST(PictureCache, WhatTheFirstFrameMadeComesBackNextStartAndEarlierStartsKeepTheirs) {
    TempDir dir;
    const auto file = dir.path() / "cache" / "pictures";
    Log log;
    log.setEchoToStderr(false);
    const RgbaImage a = image(3, 2, 1), b = image(1, 5, 2), c = image(4, 4, 3), d = image(2, 2, 4);
    {
        PictureCache cache(file, "fonts 1", log);
        EXPECT_EQ(cache.size(), 0u); // no file yet
        EXPECT_TRUE(same(cache.take("a", [&] { return a; }), a));
        EXPECT_TRUE(same(cache.take("b", [&] { return b; }), b));
        EXPECT_TRUE(cache.take("empty", [] { return RgbaImage{}; }).empty()); // nothing to keep
        cache.stopRecording();
        EXPECT_TRUE(same(cache.take("c", [&] { return c; }), c)); // after the first frame: not kept
        EXPECT_TRUE(same(cache.take("a", unexpected), a));
        cache.save();
    }
    {
        // A start that shows something else first keeps that before what came earlier.
        PictureCache cache(file, "fonts 1", log);
        EXPECT_EQ(cache.size(), 2u);
        EXPECT_TRUE(same(cache.take("b", unexpected), b));
        int madeC = 0;
        cache.take("c", [&] { return ++madeC, c; });
        EXPECT_EQ(madeC, 1);
        cache.take("d", [&] { return d; });
        EXPECT_EQ(cache.hits(), 1u);
        cache.save();
    }
    PictureCache cache(file, "fonts 1", log);
    EXPECT_EQ(cache.size(), 4u);
    for (const auto& [key, kept] : {std::pair{"a", a}, {"b", b}, {"c", c}, {"d", d}}) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(same(cache.take(key, unexpected), kept));
    }
    EXPECT_TRUE(log.lines().empty());
    // Nothing new was made: the file is left as it was.
    const auto before = std::filesystem::last_write_time(file);
    cache.save();
    EXPECT_EQ(std::filesystem::last_write_time(file), before);
}

// A key longer than the file can hold would make the whole file unreadable at
// every start: such a picture is made each time, the rest kept as ever.
TEST(PictureCache, APictureTheFileCannotHoldIsMadeEachStartAndTheRestKept) {
    TempDir dir;
    const auto file = dir.path() / "pictures";
    Log log;
    log.setEchoToStderr(false);
    const std::string longKey = "text|" + std::string(KeptPixels::mostKeyBytes, 'a');
    const RgbaImage a = image(2, 2, 1), b = image(3, 1, 2);
    {
        PictureCache cache(file, "fonts 1", log);
        cache.take("a", [&] { return a; });
        cache.take(longKey, [&] { return b; });
        cache.save();
    }
    PictureCache cache(file, "fonts 1", log);
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_TRUE(same(cache.take("a", unexpected), a));
    int made = 0;
    EXPECT_TRUE(same(cache.take(longKey, [&] { return ++made, b; }), b));
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(log.lines().empty()) << ::testing::PrintToString(log.lines());
}

TEST(PictureCache, ADamagedOrForeignFileIsIgnoredWithALineInTheLogAndMadeAgain) {
    TempDir dir;
    const auto file = dir.path() / "pictures";
    Log log;
    log.setEchoToStderr(false);
    const RgbaImage kept = image(8, 8, 9);
    {
        PictureCache cache(file, "fonts 1", log);
        cache.take("tile", [&] { return kept; });
        cache.take("text", [&] { return image(5, 1, 3); });
        cache.save();
    }
    const std::vector<char> good = bytesOf(file);
    ASSERT_GT(good.size(), 8u * 8 * 4);
    struct Case {
        const char* what;
        std::vector<char> bytes;
        const char* identity;
        bool logged;
    };
    const auto flipped = [&](std::size_t at) {
        auto bytes = good;
        bytes[at] ^= 0x20;
        return bytes;
    };
    const auto cut = [&](std::size_t size) { return std::vector<char>(good.begin(), good.begin() + size); };
    auto longer = good;
    longer.push_back(0);
    const Case cases[] = {
        {"empty", {}, "fonts 1", true},
        {"cut in its header", cut(10), "fonts 1", true},
        {"cut in the pixels", cut(good.size() / 2), "fonts 1", true},
        {"its last byte missing", cut(good.size() - 1), "fonts 1", true},
        {"a byte more", longer, "fonts 1", true},
        {"a pixel changed", flipped(good.size() / 2), "fonts 1", true},
        {"the magic changed", flipped(0), "fonts 1", true},
        {"another file altogether", std::vector<char>(good.size(), 'x'), "fonts 1", true},
        {"made with other fonts", good, "fonts 2", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFileBytes(file, c.bytes);
        log.takeNew();
        {
            PictureCache cache(file, c.identity, log);
            EXPECT_EQ(cache.size(), 0u);
            int made = 0;
            EXPECT_TRUE(same(cache.take("tile", [&] { return ++made, kept; }), kept));
            EXPECT_EQ(made, 1);
            const auto lines = log.takeNew();
            if (c.logged) {
                ASSERT_EQ(lines.size(), 1u);
                EXPECT_NE(lines[0].find(file.string()), std::string::npos) << lines[0];
                EXPECT_NE(lines[0].find("ignored"), std::string::npos) << lines[0];
            } else {
                EXPECT_TRUE(lines.empty()); // fonts are updated: that is no fault
            }
            cache.save();
        }
        // Made again, and good from then on.
        PictureCache again(file, c.identity, log);
        EXPECT_EQ(again.size(), 1u);
        EXPECT_TRUE(same(again.take("tile", unexpected), kept));
        EXPECT_TRUE(log.takeNew().empty());
    }
}

// The cache of an earlier version, in the format it kept its pixels in: made
// again and kept anew, with no warning on the player's terminal, and nothing
// else in the cache folder touched.
TEST(PictureCache, AFileAnEarlierVersionKeptIsMadeAgainQuietly) {
    TempDir dir;
    const auto file = dir.path() / "pictures";
    const auto other = dir.path() / "pictures.notes";
    writeFileBytes(other, {'k', 'e', 'e', 'p'});
    std::vector<char> earlier = {'P', 'A', 'P', 'P', 'I', 'X', '0', '1', 4, 3, 2, 1};
    earlier.resize(200, 'e');
    writeFileBytes(file, earlier);
    Log log;
    const RgbaImage kept = image(4, 3, 5);
    ::testing::internal::CaptureStderr();
    {
        PictureCache cache(file, "fonts 1", log);
        EXPECT_EQ(cache.size(), 0u);
        int made = 0;
        EXPECT_TRUE(same(cache.take("tile", [&] { return ++made, kept; }), kept));
        EXPECT_EQ(made, 1);
        cache.save();
    }
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(log.contains("picture cache " + file.string() +
                             ": the window's pictures of an earlier version; made again"))
        << ::testing::PrintToString(log.lines());
    EXPECT_EQ(log.lines().size(), 1u);
    PictureCache again(file, "fonts 1", log);
    EXPECT_TRUE(same(again.take("tile", unexpected), kept));
    EXPECT_EQ(bytesOf(other), (std::vector<char>{'k', 'e', 'e', 'p'}));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
}

TEST(PictureCache, AFileThatCannotBeWrittenIsReportedAndTheGameGoesOn) {
    TempDir dir;
    const auto blocker = dir.path() / "not-a-folder";
    writeFileBytes(blocker, {'x'});
    Log log;
    log.setEchoToStderr(false);
    PictureCache cache(blocker / "pictures", "fonts 1", log);
    cache.take("tile", [] { return image(2, 2, 1); });
    cache.save();
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("cannot be written"), std::string::npos) << log.lines()[0];
}

// A window of the game's own scene at its first frame, with the cache file given.
struct FirstFrame {
    FirstFrame(const TempDir& data, const std::filesystem::path& cache, std::optional<int> level) {
        useOffscreenDrivers();
        SessionOptions options;
        options.dataDir = data.path();
        options.seed = 5;
        options.settings.sound = false;
        log.setEchoToStderr(false);
        session = std::make_unique<GameSession>(options, platform, log);
        if (level) session->startLevel(*level);
        window = std::make_unique<GameWindow>(*session, GameWindow::Setup{1024, 640, false, false, {}});
        if (!cache.empty()) window->usePictureCache(cache);
        frame = window->readFrame();
    }
    ~FirstFrame() {
        window.reset();
        session.reset();
    }
    LinuxPlatform platform;
    Log log;
    std::unique_ptr<GameSession> session;
    std::unique_ptr<GameWindow> window;
    RgbaImage frame;
};

TEST(WindowPictureCache, AFirstFrameDrawnFromTheCacheIsTheFreshlyDrawnOne) {
    TempDir data, cacheDir;
    const auto cache = cacheDir.path() / "first-frame.pictures";
    for (const std::optional<int> level :
         {std::optional<int>{}, std::optional<int>{1}, std::optional<int>{41}}) {
        SCOPED_TRACE(level ? "level " + std::to_string(*level) : "the menu");
        RgbaImage fresh;
        {
            FirstFrame uncached(data, {}, level);
            fresh = uncached.frame;
            EXPECT_GT(uncached.window->pictures().decoded(), 0u);
        }
        {
            FirstFrame first(data, cache, level); // makes what the cache lacks, and keeps it
            EXPECT_TRUE(same(first.frame, fresh));
            EXPECT_GT(first.window->pictureCache()->made(), 0u);
        }
        // The icon, set once the first frame is on screen, is kept with the frame's pictures.
        const auto kept = PictureCache::read(cache).pictures;
        EXPECT_TRUE(std::any_of(kept.begin(), kept.end(),
                                [](const auto& picture) { return picture.first.starts_with("icon|"); }));
        FirstFrame next(data, cache, level);
        EXPECT_TRUE(same(next.frame, fresh));
        // Every picture came from the cache: no emoji was decoded, nothing composed.
        EXPECT_EQ(next.window->pictures().decoded(), 0u);
        EXPECT_EQ(next.window->pictureCache()->made(), 0u);
        EXPECT_GT(next.window->pictureCache()->hits(), 0u);
    }
    // The menu's pictures are still there after the levels': a start keeps what earlier ones kept.
    FirstFrame menu(data, cache, std::nullopt);
    EXPECT_EQ(menu.window->pictureCache()->made(), 0u);

    // A damaged file draws the same frame, anew, and is made good again.
    auto bytes = bytesOf(cache);
    bytes[bytes.size() / 3] ^= 1;
    writeFileBytes(cache, bytes);
    RgbaImage fresh = menu.frame;
    {
        FirstFrame damaged(data, cache, std::nullopt);
        EXPECT_TRUE(same(damaged.frame, fresh));
        EXPECT_GT(damaged.window->pictures().decoded(), 0u);
        EXPECT_TRUE(
            damaged.log.contains("picture cache " + cache.string() +
                                 ": damaged or cut short (its checksum does not match); it is ignored "
                                 "and made again"));
    }
    FirstFrame mended(data, cache, std::nullopt);
    EXPECT_TRUE(same(mended.frame, fresh));
    EXPECT_EQ(mended.window->pictures().decoded(), 0u);
}

} // namespace
} // namespace pap::test
