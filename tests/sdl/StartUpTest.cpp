// What start-up does early or elsewhere must come out as before: the sounds
// made on their own thread, mixed without SDL_mixer, and the first frame of a
// level started from the command line.

#include "WindowSession.h"

#include "frontend/sdl/SdlFrontend.h"
#include "frontend/sdl/SoundBank.h"
#include "frontend/sdl/SoundMixer.h"
#include "sound/SoundSynth.h"
#include "sound/SoundTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace pap::test {
namespace {

// The 16-bit samples a WAV of SoundSynth::toWav holds after its 44-byte header.
SoundBank::Samples samplesOfWav(const std::vector<std::uint8_t>& wav) {
    // Each two bytes after the header make one sample, so a WAV of 50 bytes gives 3. The
    // subtraction is unsigned, so wav must hold at least the 44 header bytes or the count wraps to
    // a huge number.
    SoundBank::Samples samples((wav.size() - 44) / 2);
    // The low byte comes first: the bytes 0xFE 0xFF join to 65534, which the cast turns into -2.
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(wav[44 + 2 * i] | (wav[45 + 2 * i] << 8));
    return samples;
}

// For each rate the sounds are synthesised here directly and passed through toWav. One bank that
// prepares everything ahead and one that is only asked sound by sound must both give those very
// samples.
TEST(SoundBank, SoundsMadeOnAThreadOfTheirOwnOrOnFirstUseAreTheSamplesTheWavFilesHeld) {
    for (const int rate : {48000, 44100}) {
        SCOPED_TRACE(rate);
        const SoundSynth synth(rate);
        const std::map<std::string, std::vector<float>> made{{"match", synth.matchChime()},
                                                             {"applause", synth.applause()},
                                                             {"turn", synth.turn()},
                                                             {"locked", synth.locked()},
                                                             {"miss", synth.miss()}};
        // A sound added to the table but not to this map fails here instead of going untested.
        ASSERT_EQ(SoundTable::names().size(), made.size());
        SoundBank inBackground(rate), onFirstUse(rate);
        EXPECT_EQ(inBackground.started(), 0u); // nothing is made before it is asked for
        inBackground.prepareAll();
        // The sounds are asked for at once, with no wait for prepareAll's work, so sound() must
        // hand out finished samples whichever comes first.
        for (const auto& [name, samples] : made) {
            SCOPED_TRACE(name);
            const SoundBank::Samples wav = samplesOfWav(SoundSynth::toWav(samples, rate));
            EXPECT_EQ(inBackground.sound(name), wav);
            EXPECT_EQ(onFirstUse.sound(name), wav);
        }
    }
}

TEST(SoundBank, ManyThreadsMayAskForTheSameSoundWhileItIsBeingMade) {
    SoundBank bank(22050);
    bank.prepareAll();
    // Sized before the threads start: each thread writes only its own element, so the vector never
    // moves and needs no lock.
    std::vector<const SoundBank::Samples*> got(4);
    std::vector<std::thread> threads;
    // i is captured by value because the loop goes on changing it while the threads run.
    for (std::size_t i = 0; i < got.size(); ++i)
        threads.emplace_back([&, i] { got[i] = &bank.sound("applause"); });
    // Joined before got is read; destroying a thread that is still joinable would end the program.
    for (auto& t : threads) t.join();
    // Addresses are compared, not contents, so a second, equal copy of the sound would fail.
    for (const auto* samples : got) EXPECT_EQ(samples, &bank.sound("applause")); // made once
    EXPECT_FALSE(bank.sound("applause").empty());
}

// A frame is a left and a right value, hence twice as many values as frames. The filler is not
// zero, so a mix that added to the buffer or left its silent part unwritten would show.
std::vector<std::int16_t> mixed(SoundMixer& mixer, std::size_t frames) {
    std::vector<std::int16_t> out(2 * frames, 12345); // whatever the buffer held before
    mixer.mix(out.data(), frames);
    return out;
}

// Five samples are drawn in two calls of three frames, so the mixer must keep its place between
// calls: the second call has two samples left and fills its third frame with zeros.
TEST(SoundMixer, OneSoundComesOutUnchangedOnBothSidesThenSilence) {
    SoundMixer mixer;
    const SoundBank::Samples sound{1, -2, 32767, -32768, 7};
    ASSERT_TRUE(mixer.play(sound));
    EXPECT_EQ(mixed(mixer, 3), (std::vector<std::int16_t>{1, 1, -2, -2, 32767, 32767}));
    EXPECT_TRUE(mixer.playing());
    EXPECT_EQ(mixed(mixer, 3), (std::vector<std::int16_t>{-32768, -32768, 7, 7, 0, 0}));
    // The sound counts as over once its last sample is mixed, without another call.
    EXPECT_FALSE(mixer.playing());
    EXPECT_EQ(mixed(mixer, 1), (std::vector<std::int16_t>{0, 0}));
}

TEST(SoundMixer, SoundsAddUpAndTheSumIsHeldWithinSixteenBits) {
    // The second case tells the two ways of holding apart: a single clamp after the whole sum
    // would give 30000, not 2767.
    struct Case {
        std::int16_t a, b, c, sum;
    };
    // Added in the order they started, each sum held: 30000 + 30000 holds at
    // 32767, and -30000 then brings it to 2767.
    for (const Case k : {Case{100, 200, 300, 600}, Case{30000, 30000, -30000, 2767},
                         Case{-30000, -30000, 0, -32768}, Case{-20000, 20000, 32767, 32767}}) {
        SCOPED_TRACE(k.sum);
        SoundMixer mixer;
        // Braces make a list of one value; with parentheses 100 would be a count, giving a hundred
        // zeros.
        const SoundBank::Samples a{k.a}, b{k.b}, c{k.c};
        mixer.play(a);
        mixer.play(b);
        mixer.play(c);
        EXPECT_EQ(mixed(mixer, 1), (std::vector<std::int16_t>{k.sum, k.sum}));
    }
}

TEST(SoundMixer, WithEveryVoiceBusyOneMoreSoundIsSkippedUntilOneEnds) {
    SoundMixer mixer;
    const SoundBank::Samples longer(10, 1), shortest{1};
    // Stops one short of the limit, so that the shortest sound gets the last voice.
    for (std::size_t i = 0; i + 1 < SoundMixer::voices; ++i) ASSERT_TRUE(mixer.play(longer));
    ASSERT_TRUE(mixer.play(shortest));
    EXPECT_FALSE(mixer.play(shortest));
    // Every voice adds a 1, so the sum is the number of voices. This one frame also uses up the
    // shortest sound, while the longer ones have nine samples left.
    EXPECT_EQ(mixed(mixer, 1)[0], static_cast<std::int16_t>(SoundMixer::voices));
    EXPECT_TRUE(mixer.play(shortest));             // the shortest one has ended
    // The line above took the freed voice again, so this success cannot come from a free one.
    EXPECT_TRUE(mixer.play(SoundBank::Samples{})); // nothing to play takes no voice
}

// How many times a file is mapped into this process.
int mappingsOf(const std::filesystem::path& file) {
    // Linux lists one mapping a line here, with the file's path at the end.
    std::ifstream maps("/proc/self/maps");
    int n = 0;
    // The length is checked first: on a shorter line the unsigned difference would wrap and
    // compare would throw.
    for (std::string line; std::getline(maps, line);)
        n += line.size() >= file.string().size() &&
             line.compare(line.size() - file.string().size(), std::string::npos, file.string()) == 0;
    return n;
}

TEST(EmojiRasterizer, OpensItsFontFileOnce) {
    // The path must be canonical, because the maps name the resolved file and a symbolic link
    // would never match.
    const auto file = std::filesystem::canonical(EmojiRasterizer::defaultFontFile());
    ASSERT_EQ(mappingsOf(file), 0);
    {
        const EmojiRasterizer emoji(file);
        ASSERT_FALSE(emoji.render("🐶").empty()); // glyphs found and decoded
        EXPECT_EQ(mappingsOf(file), 1);
    }
    // The rasterizer's end at the close of the block must also release the mapping.
    EXPECT_EQ(mappingsOf(file), 0);
}

TEST(ImageCodecs, TheImageLibraryIsLoadedOnlyForAPictureFile) {
    useOffscreenDrivers();
    ASSERT_EQ(SDL_Init(0), 0);
    QuietLog log;
    const EmojiRasterizer emoji(EmojiRasterizer::defaultFontFile());
    {
        PictureImages images(emoji, log);
        // This picture has an emoji and no file, so it must get its image without the codecs.
        ASSERT_NE(images.imageOf(makePicture("dog", "🐶")->look()), nullptr);
        EXPECT_FALSE(images.readAFile());

        // A picture file of 3 x 2 pixels, written by the library and read back through it.
        TempDir dir;
        const auto file = dir.path() / "red.png";
        // The inner block destroys this surface and the images before SDL_Quit runs.
        SurfaceHandle red(SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_RGBA32));
        SDL_FillRect(red.get(), nullptr, SDL_MapRGBA(red->format, 255, 0, 0, 255));
        ImageCodecs codecs;
        ASSERT_EQ(codecs.savePng(*red, file.string()), std::nullopt);
        const RgbaImage* image =
            images.imageOf(makePicture("red", "", Color::white(), file.string())->look());
        ASSERT_NE(image, nullptr);
        EXPECT_TRUE(images.readAFile());
        EXPECT_EQ(image->width, 3);
        EXPECT_EQ(image->height, 2);
        // Column 2 of row 1 is the last pixel of 3 x 2, so a wrong row length would show here.
        EXPECT_EQ(image->at(2, 1)[0], 255);
        EXPECT_EQ(image->at(2, 1)[1], 0);

        std::string error;
        EXPECT_EQ(codecs.load((dir.path() / "none.png").string(), error), nullptr);
        EXPECT_NE(error.find("none.png"), std::string::npos) << error;
    }
    SDL_Quit();
}

// The fixed seed makes every run deal alike. The folder is only named here, so dir must outlive
// the session.
SessionOptions quietSession(const TempDir& dir) {
    SessionOptions options;
    options.dataDir = dir.path();
    options.seed = 3;
    options.settings.sound = false;
    return options;
}

TEST(FirstFrame, ALevelStartedBeforeTheWindowIsShownInItsFirstDrawnFrame) {
    useOffscreenDrivers();
    TempDir dir;
    LinuxPlatform platform;
    Log log;
    log.setEchoToStderr(false);
    GameSession session(quietSession(dir), platform, log);
    // The window opens, the level starts, the first frame is drawn.
    GameWindow window(session, GameWindow::Setup{800, 600, false, false, {}});
    // The level starts after the window is made and no engine step follows, so the first frame
    // itself has to bring the cards up to date.
    session.startLevel(1);
    window.showFirstFrame();
    EXPECT_EQ(window.framesDrawn(), 1);
    const SceneObject* board = session.engine().findPath("Boards/Easy/Level1Mode");
    ASSERT_NE(board, nullptr);
    int cards = 0;
    for (const DrawItem& item : window.drawList().items) {
        // An item with object id 0 belongs to no scene object and is not looked up.
        const SceneObject* object = item.object ? session.engine().objectById(item.object) : nullptr;
        // Only pictures directly under the board count, each adding 1, so the total must match the
        // board's children.
        cards += item.kind == DrawItem::Kind::Picture && object && object->parent() == board;
    }
    EXPECT_EQ(cards, board->childCount());
    // Without this an empty board would pass as 0 equal to 0.
    EXPECT_GT(cards, 0);
}

TEST(WindowStart, TheSessionIsMadeOnAThreadOfItsOwnAndPlayedInTheWindow) {
    useOffscreenDrivers();
    TempDir dir;
    std::istringstream script("frames 2\nquit\n");
    LinuxPlatform platform;
    Log log;
    log.setEchoToStderr(false);
    // Written by the loading function and read only after runWindow has returned.
    std::thread::id loadedOn;
    int loads = 0;
    const int status = runWindow(
        [&] {
            loadedOn = std::this_thread::get_id();
            ++loads;
            auto session = std::make_unique<GameSession>(quietSession(dir), platform, log);
            session->startLevel(2);
            return session;
        },
        &script, WindowSize{800, 600});
    EXPECT_EQ(status, 0);
    EXPECT_EQ(loads, 1);
    EXPECT_NE(loadedOn, std::this_thread::get_id());
}

TEST(WindowStart, ASessionThatCannotBeMadeIsReportedInOneLineAndNoWindowPlays) {
    struct Case {
        const char* driver; // the video driver: a display, or none to be had
    };
    // Both drivers must give the same status and the same text, so a missing display may add no
    // line of its own.
    for (const Case c : {Case{"offscreen"}, Case{"no-such-display"}}) {
        SCOPED_TRACE(c.driver);
        setenv("SDL_VIDEODRIVER", c.driver, 1);
        ::testing::internal::CaptureStderr();
        const int status = runWindow(
            []() -> std::unique_ptr<GameSession> { throw std::runtime_error("the scene is broken"); },
            nullptr);
        const std::string errors = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, 3);
        // The session's fault comes first, even when there is no display either.
        EXPECT_EQ(errors, "peekapair: the scene is broken\n");
    }
    // The environment belongs to the whole process, and the last case left it naming a display
    // that does not exist.
    useOffscreenDrivers();
}

} // namespace
} // namespace pap::test
