// The family's photos never hold up the game: the menu comes first, the photos
// are read meanwhile, and their category appears once its squares are ready
// and checked, at the main menu, never in the middle of a board or a screen.

#include "engine/UiButton.h"
#include "game/MainScript.h"
#include "platform/Log.h"
#include "platform/linux/LinuxPlatform.h"
#include "script/StateJson.h"
#include "session/GameSession.h"
#include "support/PhotoFiles.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <thread>

namespace pap::test {
namespace {

namespace fs = std::filesystem;
using namespace pap::testing;

const char* const photosCategoryButton = "Menu/MainMenu/Categories/Photos";

// The desktop's photo folder, whose reading waits until the test opens it: a
// folder of photos that takes as long as the test likes.
class GatedPhotos : public PhotoLibrary {
public:
    std::vector<Photo> load(const fs::path& folder, std::size_t limit, Log& log) const override {
        opened_.wait();
        return PhotoFolder().load(folder, limit, log);
    }
    bool readsOnAThread() const override { return true; }
    bool holdsNone(const fs::path& folder) const override { return PhotoFolder().holdsNone(folder); }
    void open() {
        if (!isOpen_.exchange(true)) gate_.set_value();
    }

private:
    std::atomic<bool> isOpen_ = false;
    std::promise<void> gate_;
    std::shared_future<void> opened_ = gate_.get_future().share();
};

class GatedPlatform : public LinuxPlatform {
public:
    const PhotoLibrary& photos() const override { return gated; }
    GatedPhotos gated;
};

// A session on the default scene whose photo folder holds two photos that show,
// one whose name another already has, and a broken one.
struct PhotoSession {
    PhotoSession() {
        const fs::path photos = dir.path() / "data" / "photos";
        fs::create_directories(photos);
        writeBytes(photos / "Dog.png", pngBytes(quarters(40, 40)));
        writeBytes(photos / "Grandma.jpg", jpegBytes(quarters(90, 60), 6));
        writeBytes(photos / "Grandma.png", pngBytes(quarters(30, 30)));
        writeBytes(photos / "Torn.jpg", PhotoBytes{0xFF, 0xD8, 0xFF});
        log.setEchoToStderr(false);
        SessionOptions options;
        options.dataDir = dir.path() / "data";
        options.seed = 3;
        options.settings.sound = false;
        options.settings.advertising = false;
        session = std::make_unique<GameSession>(options, platform, log);
    }
    ~PhotoSession() {
        platform.gated.open(); // a reading still waiting ends, so that the session can go
        session.reset();
    }
    Engine& engine() { return session->engine(); }
    std::string photos() const { return photosStateName(*session); }
    bool click(const std::string& path) {
        SceneObject* o = engine().findPath(path);
        return o && engine().click(o->requireComponent<UiButton>());
    }
    // Frames as the window runs them, until the photos are no longer read (or 20 s).
    void framesUntilRead() {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (session->photosState() == GameSession::PhotosState::Reading &&
               std::chrono::steady_clock::now() < until) {
            engine().step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    std::vector<std::string> photoNames() const {
        std::vector<std::string> names;
        for (const PictureRef& picture : session->photoPictures()) names.push_back(picture->name());
        return names;
    }
    bool logHas(const std::string& start) const {
        const auto& lines = log.lines();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& line) { return line.rfind(start, 0) == 0; });
    }

    TempDir dir;
    Log log;
    GatedPlatform platform;
    std::unique_ptr<GameSession> session;
};

TEST(PhotoReading, TheMenuComesFirstAndThePhotosCategoryOnceItsSquaresAreReadyAndChecked) {
    PhotoSession game;
    // The menu plays while the photos are read: no photo category, nothing waits.
    for (int i = 0; i < 30; ++i) game.engine().step();
    EXPECT_EQ(game.photos(), "reading");
    EXPECT_EQ(game.engine().findPath(photosCategoryButton), nullptr);
    EXPECT_TRUE(game.photoNames().empty());
    EXPECT_TRUE(game.engine().findPath("Menu/MainMenu")->activeInHierarchy());

    const int loads = game.engine().scenesLoaded();
    game.platform.gated.open();
    game.framesUntilRead();
    // Read, checked (one photo per name, the broken one left out), and at the
    // main menu shown at once with a new load of the scene.
    EXPECT_EQ(game.photos(), "shown");
    EXPECT_EQ(game.engine().scenesLoaded(), loads + 1);
    EXPECT_EQ(game.photoNames(), (std::vector<std::string>{"Dog", "Grandma"}));
    SceneObject* button = game.engine().findPath(photosCategoryButton);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->activeInHierarchy());
    const fs::path photos = game.dir.path() / "data" / "photos";
    EXPECT_TRUE(game.logHas("photo " + (photos / "Grandma.png").string() +
                            " skipped: another photo is already named \"Grandma\""));
    EXPECT_TRUE(game.logHas("photo " + (photos / "Torn.jpg").string() + " skipped: "));
    // The category plays as any other.
    game.engine().step();
    ASSERT_TRUE(game.click(photosCategoryButton));
    game.session->startLevel(1);
    game.engine().step();
    ASSERT_NE(game.session->mainScript()->board(), nullptr);
    EXPECT_EQ(game.session->mainScript()->pickedCat, button);
}

// Read while the child is busy elsewhere, the category waits for the main menu:
// the board or the screen on show is left as it is.
TEST(PhotoReading, ReadDuringALevelOrAnotherScreenTheCategoryWaitsForTheMainMenu) {
    const struct {
        const char* what;
        std::function<void(PhotoSession&)> away;
        std::function<void(PhotoSession&)> back;
    } cases[] = {
        {"a level in play", [](PhotoSession& g) { g.session->startLevel(1); },
         [](PhotoSession& g) { g.session->reload(); }},
        {"the level select open", [](PhotoSession& g) { ASSERT_TRUE(g.click("Menu/MainMenu/Play")); },
         [](PhotoSession& g) { ASSERT_TRUE(g.click("Menu/LevelSelect/Home")); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PhotoSession game;
        c.away(game);
        game.engine().step();
        const int loads = game.engine().scenesLoaded();
        const SceneObject* board = game.session->mainScript()->board();
        game.platform.gated.open();
        game.framesUntilRead();
        for (int i = 0; i < 10; ++i) game.engine().step();
        EXPECT_EQ(game.photos(), "read");
        EXPECT_EQ(game.engine().scenesLoaded(), loads) << "nothing is taken from the child";
        EXPECT_EQ(game.session->mainScript()->board(), board);
        EXPECT_EQ(game.engine().findPath(photosCategoryButton), nullptr);

        c.back(game);
        game.engine().step();
        game.engine().step();
        EXPECT_EQ(game.photos(), "shown");
        EXPECT_NE(game.engine().findPath(photosCategoryButton), nullptr);
    }
}

// A folder that plainly holds no photo starts no reading: the state says "none"
// from the first frame, the same on every run (a seeded run repeats exactly),
// and the scene is never loaded again. One that holds only files that are no
// photos is read (its notes are for the grown-ups' screen), and says "none" once read.
TEST(PhotoReading, AFolderWithoutPhotosSaysNoneWithoutLoadingTheSceneAgain) {
    const struct {
        const char* what;
        std::function<void(const fs::path&)> make;
        const char* first;
    } cases[] = {
        {"no folder", [](const fs::path&) {}, "none"},
        {"only hidden files and subfolders",
         [](const fs::path& photos) {
             fs::create_directories(photos / "holidays");
             writeBytes(photos / ".hidden.png", pngBytes(quarters(8, 8)));
         },
         "none"},
        {"a file that is no photo", [](const fs::path& photos) { writeBytes(photos / "notes.txt", {'x'}); },
         "reading"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        fs::create_directories(dir.path() / "data");
        if (std::string(c.what) != "no folder") fs::create_directories(dir.path() / "data" / "photos");
        c.make(dir.path() / "data" / "photos");
        Log log;
        log.setEchoToStderr(false);
        GatedPlatform platform; // a reading, once started, waits for the test
        SessionOptions options;
        options.dataDir = dir.path() / "data";
        GameSession session(options, platform, log);
        for (int i = 0; i < 3; ++i) session.engine().step();
        EXPECT_EQ(photosStateName(session), c.first);
        const int loads = session.engine().scenesLoaded();
        platform.gated.open();
        session.waitForPhotos();
        session.engine().step();
        EXPECT_EQ(photosStateName(session), "none");
        EXPECT_EQ(session.engine().findPath(photosCategoryButton), nullptr);
        if (std::string(c.first) == "none") {
            EXPECT_EQ(session.engine().scenesLoaded(), loads);
        }
    }
}

} // namespace
} // namespace pap::test
