// What the window keeps of its pictures between frames stays within its budgets
// however long the child plays: the least recently drawn go, never one the
// frame draws, and a picture that went is drawn again as it was.

#include "OffscreenView.h"

#include "frontend/sdl/GameWindow.h"
#include "frontend/sdl/PictureImages.h"
#include "frontend/sdl/TileCache.h"
#include "platform/linux/EmojiRasterizer.h"
#include "platform/linux/LinuxPlatform.h"
#include "session/GameSession.h"

#include <gtest/gtest.h>

namespace pap::test {
namespace {

TEST(PictureImages, AfterEachFrameTheLeastRecentlyDrawnGoBeyondTheBudgetAndComeBackAsTheyWere) {
    QuietLog log;
    const EmojiRasterizer emoji(EmojiRasterizer::defaultFontFile());
    const std::vector<PictureRef> pictures = {makePicture("dog", "🐶"), makePicture("cat", "🐱"),
                                              makePicture("fox", "🦊"), makePicture("owl", "🦉")};
    const std::size_t one = [&] {
        PictureImages measure(emoji, log);
        return measure.imageOf(pictures[0]->look())->pixels.size();
    }();
    PictureImages images(emoji, log, 2 * one + one / 2); // room for two
    const RgbaImage dog = *images.imageOf(pictures[0]->look());

    // A frame may use more than the budget while it composes: every picture it
    // asked for is there to its end, then the least recently drawn go.
    std::vector<const RgbaImage*> drawn;
    for (const PictureRef& p : pictures) drawn.push_back(images.imageOf(p->look()));
    for (const RgbaImage* image : drawn) ASSERT_NE(image, nullptr);
    EXPECT_EQ(images.decoded(), 4u);
    images.imageOf(pictures[1]->look()); // drawn again last
    images.endFrame();
    EXPECT_EQ(images.decoded(), 2u);
    EXPECT_LE(images.bytes(), images.budget());
    const std::size_t decodedBefore = images.decoded();
    images.imageOf(pictures[1]->look());
    images.imageOf(pictures[3]->look());
    EXPECT_EQ(images.decoded(), decodedBefore) << "the two drawn last are kept";
    // The dog went, and comes back as it was.
    const RgbaImage* again = images.imageOf(pictures[0]->look());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->pixels, dog.pixels);
    images.endFrame();
    EXPECT_LE(images.bytes(), images.budget());
}

// An evening in miniature: every category, boards small and large, galleries
// and their large pictures, in the window as the game draws it: far more than
// the budgets hold. A frame keeps every tile it draws, so on each menu and
// gallery screen after a board the tiles and the decoded pictures are within
// their budgets.
TEST(KeptPictures, AnEveningOfScreensStaysWithinTheBudgets) {
    useOffscreenDrivers();
    TempDir dir;
    QuietLog log;
    LinuxPlatform platform;
    SessionOptions options;
    options.dataDir = dir.path();
    options.seed = 11;
    options.settings.sound = false;
    options.settings.advertising = false;
    options.settings.everyLevelOpen = true;
    GameSession session(options, platform, log);
    GameWindow window(session, GameWindow::Setup{1280, 800, false, false, {}});
    window.showFirstFrame();
    Engine& engine = session.engine();

    std::size_t mostTiles = 0, mostPictures = 0;
    const auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) window.advanceFrame();
    };
    // A few frames of a menu or gallery screen, then what is kept.
    const auto settle = [&] {
        frames(10);
        const GameWindow::KeptPictures kept = window.keptPictures();
        mostTiles = std::max(mostTiles, kept.tileBytes);
        mostPictures = std::max(mostPictures, kept.pictureBytes);
    };
    const auto click = [&](const std::string& path) {
        SceneObject* o = engine.findPath(path);
        return o && o->activeInHierarchy() && engine.click(o->requireComponent<UiButton>());
    };
    const std::vector<std::string> categories = {"Animals", "Food", "Home", "Outdoors", "Toys"};
    const int levels[] = {100, 30, 76, 12, 51};
    for (std::size_t round = 0; round < categories.size(); ++round) {
        session.reload();
        frames(5);
        ASSERT_TRUE(click("Menu/MainMenu/Categories/" + categories[round]));
        session.startLevel(levels[round]);
        frames(90);
        session.reload();
        settle();
        ASSERT_TRUE(click("Menu/MainMenu/Gallery"));
        ASSERT_TRUE(click("Menu/Galleries/Choices/" + categories[round]));
        settle();
        const std::string gallery = "Menu/" + categories[round] + "Gallery";
        for (int picture : {1, 9, 17}) {
            if (!click(gallery + "/Pages/Page1/Picture" + std::to_string(picture))) continue;
            frames(30);
            click(gallery + "/Popup/Close");
            settle();
        }
    }
    const GameWindow::KeptPictures kept = window.keptPictures();
    EXPECT_EQ(kept.tileBudget, TileCache::budgetBytes);
    EXPECT_EQ(kept.pictureBudget, PictureImages::budgetBytes);
    EXPECT_LE(mostTiles, kept.tileBudget);
    EXPECT_LE(mostPictures, kept.pictureBudget);
}

} // namespace
} // namespace pap::test
