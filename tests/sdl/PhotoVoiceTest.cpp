// The family's photos' names through the window's mixer (SDL's dummy sound
// device): a found pair of photos and the gallery's large photo say the name
// from the voice kept beside the photos, or from memory when the folder cannot
// be written; a voice not made yet is silence, and is said once it is made.

#include "OffscreenView.h"
#include "SpeakingWindow.h"

#include "engine/Engine.h"
#include "engine/UiButton.h"
#include "platform/Voices.h"
#include "platform/linux/PhotoCache.h"
#include "support/PhotoFiles.h"
#include "support/ScopedMount.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <mutex>

namespace pap::test {
namespace {

namespace fs = std::filesystem;
using namespace pap::testing;

// The window with two photos in its data folder; with readOnly, a photos folder
// that cannot be written (cannotMakeReadOnly() says why not, when that cannot be
// done here).
struct PhotoWindow {
    explicit PhotoWindow(bool readOnly = false)
        : w("en", [&](const fs::path& data) {
              fs::create_directories(data / "photos");
              writeBytes(data / "photos" / "Grandma.jpg", jpegBytes(quarters(90, 60), 6));
              writeBytes(data / "photos" / "red_car.png", pngBytes(quarters(40, 40)));
              if (readOnly) readOnlyFolder = std::make_unique<ReadOnlyFolder>(data / "photos");
          }) {
        // The photos are read while the menu is shown; their voices come with them.
        w.session->waitForPhotos();
        w.window->advanceFrame();
        EXPECT_EQ(w.session->photosState(), GameSession::PhotosState::Shown);
    }
    ~PhotoWindow() {
        w.window.reset();
        w.session.reset();
        readOnlyFolder.reset(); // before the data folder goes
    }
    std::string cannotMakeReadOnly() const { return readOnlyFolder ? readOnlyFolder->problem() : ""; }
    fs::path photos() const { return w.dir.path() / "photos"; }
    // Level 1 of the photos, its first pair turned; the photo's name.
    std::string findAPhotoPair() {
        if (!w.click("Menu/MainMenu/Categories/Photos")) return {};
        w.session->startLevel(1);
        w.engine().step();
        return w.findAPair();
    }

    std::unique_ptr<ReadOnlyFolder> readOnlyFolder;
    SpeakingWindow w;
};

TEST(PhotoVoice, AFoundPairAndTheGalleryLargePhotoSayTheNameKeptBesideThePhotos) {
    PhotoWindow p;
    SpeakingWindow& w = p.w;
    ASSERT_TRUE(w.session->photoVoices());
    w.session->photoVoices()->waitUntilDone();
    const fs::path kept = PhotoCache(p.photos()).shelf("voices/en");

    int before = w.audio().started();
    const std::string name = p.findAPhotoPair();
    ASSERT_TRUE(name == "Grandma" || name == "red_car") << name;
    EXPECT_EQ(w.audio().lastVoice().parent_path(), kept);
    EXPECT_TRUE(fs::is_regular_file(w.audio().lastVoice()));
    EXPECT_EQ(w.audio().started(), before + 2); // the chime and the name
    const fs::path pairVoice = w.audio().lastVoice();

    // The gallery's large photo of the other name says its own voice.
    const std::string other = name == "Grandma" ? "red_car" : "Grandma";
    UiButton* shown = w.galleryButton("Photos", other);
    ASSERT_NE(shown, nullptr);
    before = w.audio().started();
    ASSERT_TRUE(w.engine().click(*shown));
    EXPECT_EQ(w.audio().started(), before + 1);
    EXPECT_EQ(w.audio().lastVoice().parent_path(), kept);
    EXPECT_NE(w.audio().lastVoice(), pairVoice);
}

TEST(PhotoVoice, AFolderThatCannotBeWrittenSaysTheNamesFromMemory) {
    PhotoWindow p(true);
    if (!p.cannotMakeReadOnly().empty()) GTEST_SKIP() << p.cannotMakeReadOnly();
    SpeakingWindow& w = p.w;
    ASSERT_TRUE(w.session->photoVoices());
    w.session->photoVoices()->waitUntilDone();
    const int before = w.audio().started();
    ASSERT_FALSE(p.findAPhotoPair().empty());
    EXPECT_EQ(w.audio().started(), before + 2);
    EXPECT_FALSE(w.audio().lastVoice().empty());
    EXPECT_FALSE(fs::exists(w.audio().lastVoice())); // where it would have been kept
}

// A maker of the test's own, whose one voice is ready when the test says so.
class OneVoiceLater : public PhotoVoices {
public:
    Lookup find(const std::string& name) const override {
        const std::lock_guard lock(mutex_);
        return name == "Grandma" ? grandma_ : Lookup{};
    }
    void waitUntilDone() const override {}
    void ready(VoiceClip clip) {
        const std::lock_guard lock(mutex_);
        grandma_ = {State::Ready, std::move(clip)};
    }

private:
    mutable std::mutex mutex_;
    Lookup grandma_{State::Making, std::nullopt};
};

TEST(PhotoVoice, AVoiceNotMadeYetIsSilenceAndIsSaidOnceMade) {
    useOffscreenDrivers();
    Log log;
    log.setEchoToStderr(false);
    OneVoiceLater voices;
    SdlAudio audio(log, true, SdlAudio::quietMsBeforeRest, nullptr, fs::path(PEEKAPAIR_VOICES) / "en",
                   &voices);
    ASSERT_TRUE(audio.audible());
    audio.play(spokenName("Grandma"));
    EXPECT_EQ(audio.started(), 0);
    EXPECT_TRUE(audio.lastVoice().empty());
    for (const std::string& line : log.lines()) // not made yet is no fault
        EXPECT_EQ(line.find("Grandma"), std::string::npos) << line;

    std::ifstream in(fs::path(PEEKAPAIR_VOICES) / "en" / "Dog.opus", std::ios::binary);
    auto bytes = std::make_shared<const std::vector<std::uint8_t>>(std::istreambuf_iterator<char>(in),
                                                                   std::istreambuf_iterator<char>());
    voices.ready({"/nowhere/Grandma.opus", bytes});
    audio.play(spokenName("Grandma"));
    EXPECT_EQ(audio.started(), 1);
    EXPECT_EQ(audio.lastVoice(), "/nowhere/Grandma.opus");
    // The game's own voices are still its own.
    audio.play(spokenName("Dog"));
    EXPECT_EQ(audio.lastVoice(), fs::path(PEEKAPAIR_VOICES) / "en" / "Dog.opus");
    EXPECT_EQ(audio.started(), 2);
}

// A maker with a voice ready for every name it is asked, kept in memory.
class EveryNameReady : public PhotoVoices {
public:
    explicit EveryNameReady(std::shared_ptr<const std::vector<std::uint8_t>> bytes)
        : bytes_(std::move(bytes)) {}
    Lookup find(const std::string& name) const override {
        return {State::Ready, VoiceClip{"/photo voices/" + name + ".opus", bytes_}};
    }
    void waitUntilDone() const override {}

private:
    std::shared_ptr<const std::vector<std::uint8_t>> bytes_;
};

// A photo named like a picture of the game has a voice of its own and the game's
// too: the game's is said, in the game's language; a name of the photo's alone
// says the photo's.
TEST(PhotoVoice, APhotoNamedLikeAGamePictureSaysTheGamesVoice) {
    useOffscreenDrivers();
    Log log;
    log.setEchoToStderr(false);
    const fs::path gameVoices = fs::path(PEEKAPAIR_VOICES) / "en";
    std::ifstream in(gameVoices / "Cat.opus", std::ios::binary);
    EveryNameReady photos(std::make_shared<const std::vector<std::uint8_t>>(
        std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    SdlAudio audio(log, true, SdlAudio::quietMsBeforeRest, nullptr, gameVoices, &photos);
    ASSERT_TRUE(audio.audible());
    const struct {
        const char* name;
        fs::path said;
    } cases[] = {
        {"Dog", gameVoices / "Dog.opus"},
        {"Grandma", "/photo voices/Grandma.opus"},
        {"Cat", gameVoices / "Cat.opus"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(fs::exists(gameVoices / (std::string(c.name) + ".opus")),
                  c.said.parent_path() == gameVoices)
            << c.name << ": the game's voices are not as this test expects";
        const int before = audio.started();
        audio.play(spokenName(c.name));
        EXPECT_EQ(audio.started(), before + 1) << c.name;
        EXPECT_EQ(audio.lastVoice(), c.said) << c.name;
    }
}

} // namespace
} // namespace pap::test
