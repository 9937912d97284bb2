/*
 * Checks emoji drawing, the cache of decoded pictures and sound playback against the real font and
 * SDL. The drawing tests judge a rendered image by its size and by how many of its pixels are
 * opaque and colourful, not pixel by pixel. The SdlAudio tests share process-wide state, so the
 * driver is chosen before SDL_Init, and an inner block destroys the SdlAudio before SDL_Quit runs.
 */
#include "OffscreenView.h"

#include "frontend/sdl/SdlAudio.h"
#include "support/GameScenes.h"

#include <gtest/gtest.h>

namespace pap::test {
namespace {

struct Coverage {
    int opaque = 0;
    int colourful = 0;
};
// Pixels with alpha below 128 are skipped before their colour is looked at, so colourful can't
// exceed opaque. An empty image gives 0 for both.
Coverage measure(const RgbaImage& image) {
    Coverage c;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const std::uint8_t* p = image.at(x, y);
            if (p[3] < 128) continue;
            ++c.opaque;
            c.colourful += chroma({p[0], p[1], p[2]}) > 40;
        }
    return c;
}

TEST(EmojiRasterizer, DrawsEmojiInColourAtTheFontsOwnSize) {
    const EmojiRasterizer emoji(EmojiRasterizer::defaultFontFile());
    EXPECT_EQ(emoji.pixelSize(), 109);
    const RgbaImage dog = emoji.render("🐶");
    ASSERT_FALSE(dog.empty());
    EXPECT_GT(dog.width, 100);
    EXPECT_LE(dog.width, 140);
    const Coverage c = measure(dog);
    // The bounds are relative to the image: at 120 x 120, more than 4800 pixels must be opaque,
    // and over a third of those colourful. A blank or grey picture fails.
    EXPECT_GT(c.opaque, dog.width * dog.height / 3);
    EXPECT_GT(c.colourful, c.opaque / 3);
}

TEST(EmojiRasterizer, JoinedSequencesFlagsAndSkinTonesAreOnePicture) {
    const EmojiRasterizer emoji(EmojiRasterizer::defaultFontFile());
    // The yardstick for one glyph. If it is 120 wide, a sequence may be up to 156, while two such
    // glyphs side by side would take 240.
    const int single = emoji.render("🐶").width;
    for (const char* sequence : {"👨‍👩‍👧", "🇫🇷", "👍🏽", "❤️", "🏳️‍🌈"}) {
        SCOPED_TRACE(sequence);
        const RgbaImage image = emoji.render(sequence);
        ASSERT_FALSE(image.empty());
        EXPECT_LE(image.width, single * 1.3); // one glyph, not one per code point
    }
}

TEST(EmojiRasterizer, WhatTheFontLacksIsEmpty) {
    const EmojiRasterizer emoji(EmojiRasterizer::defaultFontFile());
    EXPECT_TRUE(emoji.render("").empty());
    EXPECT_TRUE(emoji.render("\xEE\x80\x80").empty()); // U+E000, private use
}

TEST(EmojiRasterizer, AFileThatIsNoFontIsRefusedNamingIt) {
    TempDir dir;
    const auto file = dir.path() / "not-a-font.ttf";
    std::FILE* f = std::fopen(file.c_str(), "w");
    std::fputs("hello", f);
    // Closing flushes the buffered text, so the rasterizer meets a file with content that is no
    // font rather than an empty one.
    std::fclose(f);
    try {
        EmojiRasterizer emoji(file);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos);
    }
}

TEST(PictureImages, EachLookIsDecodedOnceAndALookThatCannotBeDrawnIsReportedOnce) {
    QuietLog log;
    const EmojiRasterizer emoji(EmojiRasterizer::defaultFontFile());
    PictureImages images(emoji, log);
    const auto dog = makePicture("dog", "🐶");
    // Same emoji under another name and background colour. Getting the same pointer back shows
    // that neither takes part in finding the cached image.
    const auto sameLook = makePicture("dog again", "🐶", {1, 0, 0, 1});
    const RgbaImage* first = images.imageOf(dog->look());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(images.imageOf(dog->look()), first);
    EXPECT_EQ(images.imageOf(sameLook->look()), first); // the background is drawn apart
    EXPECT_EQ(images.decoded(), 1u);

    TempDir dir;
    const auto missing = makePicture("gone", "", Color::white(), (dir.path() / "gone.png").string());
    EXPECT_EQ(images.imageOf(missing->look()), nullptr);
    // The second request must remember the failure: the null answer is repeated, but the log still
    // holds one line about the file.
    EXPECT_EQ(images.imageOf(missing->look()), nullptr);
    int lines = 0;
    for (const auto& line : log.lines()) lines += line.find("gone.png") != std::string::npos;
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(images.imageOf(makePicture("plain", "")->look()), nullptr); // just a background
}

TEST(SdlAudio, OpensTheDeviceWithItsSoundsAndPlaysThem) {
    useOffscreenDrivers();
    ASSERT_EQ(SDL_Init(0), 0);
    QuietLog log;
    {
        SdlAudio audio(log, true);
        ASSERT_TRUE(audio.audible()) << (log.lines().empty() ? "" : log.lines().back());
        EXPECT_EQ(audio.soundNames(), (std::set<std::string>{"applause", "locked", "match", "miss", "turn"}));
        audio.play(Sound{"match"});
        audio.play(Sound{"applause"});
        EXPECT_EQ(audio.started(), 2);
        // A name without a sound leaves the started count at 2, and asking twice logs it once.
        audio.play(Sound{"trumpet"});
        audio.play(Sound{"trumpet"});
        EXPECT_EQ(audio.started(), 2);
        const std::vector<std::string> lines = log.lines();
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [](const std::string& l) { return l.find("trumpet") != std::string::npos; }),
                  1);
    }
    SDL_Quit();
}

TEST(SdlAudio, EverySoundTheSceneCanNameHasSamplesAndPlaysOnTheDevice) {
    useOffscreenDrivers();
    ASSERT_EQ(SDL_Init(0), 0);
    QuietLog log;
    {
        const SceneLoader scene(defaultSceneFile(), gameScene());
        SdlAudio audio(log, true);
        ASSERT_TRUE(audio.audible()) << (log.lines().empty() ? "" : log.lines().back());
        SoundBank bank(audio.sampleRate()); // as the window makes them, at the device's rate
        int started = 0;
        for (const std::string& name : scene.description().sounds) {
            SCOPED_TRACE(name);
            EXPECT_FALSE(bank.sound(name).empty());
            audio.play(Sound{name});
            // The expected count rises by one per name, so a sound that fails to start is caught
            // at its own name.
            EXPECT_EQ(audio.started(), ++started);
        }
        EXPECT_EQ(started, 5);
        // The streamed message is evaluated only when the check fails, so front() is not called on
        // an empty list.
        EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    }
    SDL_Quit();
}

TEST(SdlAudio, AQuietGameLetsTheDeviceGoAndTheNextSoundTakesItAgain) {
    useOffscreenDrivers();
    ASSERT_EQ(SDL_Init(0), 0);
    QuietLog log;
    {
        SdlAudio audio(log, true, 0);
        ASSERT_TRUE(audio.audible());
        EXPECT_TRUE(audio.deviceOpen());
        audio.rest();
        EXPECT_FALSE(audio.deviceOpen());
        // Audible stays true with the device closed: it tells whether sounds can be played, not
        // whether the device is held now.
        EXPECT_TRUE(audio.audible());
        audio.play(Sound{"turn"});
        EXPECT_TRUE(audio.deviceOpen());
        EXPECT_EQ(audio.started(), 1);
        audio.rest(); // still playing: kept
        EXPECT_TRUE(audio.deviceOpen());
    }
    SDL_Quit();
}

TEST(SdlAudio, SoundSwitchedOffOpensNoDevice) {
    useOffscreenDrivers();
    ASSERT_EQ(SDL_Init(0), 0);
    QuietLog log;
    {
        SdlAudio audio(log, false);
        EXPECT_FALSE(audio.audible());
        audio.play(Sound{"match"});
        EXPECT_EQ(audio.started(), 0);
        // Sound switched off is no fault, so nothing is logged, unlike a missing device.
        EXPECT_TRUE(log.lines().empty());
    }
    SDL_Quit();
}

TEST(SdlAudio, WithoutASoundDeviceTheGamePlaysSilentlyAndSaysSoOnce) {
    // The last argument overwrites a driver chosen earlier in this process.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    ASSERT_EQ(SDL_Init(0), 0);
    QuietLog log;
    {
        SdlAudio audio(log, true);
        EXPECT_FALSE(audio.audible());
        audio.play(Sound{"match"});
        audio.play(Sound{"applause"});
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find("no sound device"), std::string::npos);
        EXPECT_NE(log.lines()[0].find("silently"), std::string::npos);
    }
    SDL_Quit();
    // The environment outlives the test, so the made-up driver name must not be left behind for
    // later ones.
    useOffscreenDrivers();
}

} // namespace
} // namespace pap::test
