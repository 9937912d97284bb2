// A scripted player wins every level of the default scene in a row, as a child
// would: level 1 from its button on the level-select screen, each next level
// from the win panel's next control. It reads the cards' faces to click pairs and
// never calls the win itself.

#include "SceneTestSupport.h"

#include "collections/LevelManager.h"
#include "collections/PrefKeys.h"
#include "game/CustomButton.h"
#include "game/MainScript.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

namespace pap::test {
namespace {

class Player {
public:
    explicit Player(GameWorld& world) : world_(world) {}

    MainScript& main() const { return world_.component<MainScript>("Main Camera"); }

    // Clicks the cards of the board in play two by two, partners together.
    void clearBoard() {
        SceneObject* board = main().board();
        ASSERT_NE(board, nullptr);
        std::map<const Picture*, std::vector<SceneObject*>> byFace;
        for (const auto& card : board->children()) {
            const auto& face = card->requireComponent<CustomButton>().assignedImg;
            ASSERT_NE(face, nullptr) << card->path() << " was dealt no face";
            byFace[face.get()].push_back(card.get());
        }
        for (const auto& [face, cards] : byFace) {
            ASSERT_EQ(cards.size() % 2, 0u) << face->name() << " lies on an odd number of cards";
            for (std::size_t i = 0; i < cards.size(); i += 2) {
                ASSERT_TRUE(tap(*cards[i]));
                ASSERT_TRUE(tap(*cards[i + 1]));
                world_.frames(1);
            }
        }
    }

    bool tap(SceneObject& card) { return world_.engine.click(card.requireComponent<UiButton>()); }

private:
    GameWorld& world_;
};

TEST(DefaultScenePlayThrough, AScriptedPlayerWinsAllHundredLevelsAndFindsThemOpenAfterAReload) {
    GameWorld world;
    loadScene(world.engine, defaultSceneFile());
    world.frames(2);
    Player player(world);
    std::vector<std::string> dealt;

    ASSERT_TRUE(world.click("Menu/MainMenu/Play"));
    world.frames(1);
    ASSERT_TRUE(world.click("Menu/LevelSelect/Pages/Page1/Level1Button"));

    for (int level = 1; level <= 100; ++level) {
        SCOPED_TRACE(modeName(level));
        MainScript& main = player.main();
        ASSERT_EQ(main.lastModeText(), modeName(level));
        ASSERT_EQ(main.board()->name(), modeName(level) + "Mode");
        ASSERT_TRUE(main.board()->activeInHierarchy());
        ASSERT_FALSE(world.at("Menu").activeSelf());
        ASSERT_EQ(main.matchsNeededCount(), main.board()->childCount() / 2);
        dealt.push_back(std::to_string(main.board()->childCount()));
        world.frames(1);

        player.clearBoard();
        ASSERT_EQ(main.matchsATMCount(), main.matchsNeededCount());
        world.seconds(1.1);
        ASSERT_FALSE(main.board()->activeSelf()) << "the won board stays";
        EXPECT_EQ(world.prefs.GetInt(completionKey(level)), 1);

        if (level == 100) {
            EXPECT_FALSE(world.at("WinSplash").activeSelf());
            ASSERT_TRUE(world.at("GameOver").activeInHierarchy());
            break;
        }
        ASSERT_TRUE(world.at("WinSplash").activeInHierarchy());
        // Every other level's advertisement has loaded by the win; the others bring the panel at once.
        auto& ad = *world.ads.interstitials.back();
        ad.loaded = level % 2 == 0;
        ASSERT_TRUE(world.click("WinSplash"));
        EXPECT_FALSE(world.at("WinSplash").activeSelf());
        if (ad.loaded) {
            ASSERT_TRUE(ad.showing);
            EXPECT_FALSE(world.at("WinPanel").activeSelf());
            ad.close();
        }
        ASSERT_TRUE(world.at("WinPanel").activeInHierarchy());
        ASSERT_TRUE(world.click("WinPanel/Next"));
        EXPECT_FALSE(world.at("WinPanel").activeSelf());
    }
    EXPECT_EQ(world.engine.scenesLoaded(), 1);

    // Home from the last panel loads the scene again; the level select then has every level open.
    ASSERT_TRUE(world.click("GameOver/Home"));
    ASSERT_EQ(world.engine.scenesLoaded(), 2);
    EXPECT_FALSE(world.at("GameOver").activeSelf());
    world.frames(1);
    ASSERT_TRUE(world.click("Menu/MainMenu/Play"));
    world.frames(1);
    const auto& buttons = world.component<LevelManager>("Menu/LevelSelect").buttons;
    ASSERT_EQ(buttons.size(), 100u);
    for (std::size_t i = 0; i < buttons.size(); ++i)
        EXPECT_TRUE(buttons[i]->interactable) << "level " << i + 1;
    // The debug log holds the card count of each deal, and no failure.
    EXPECT_EQ(world.log.lines(), dealt);
}

} // namespace
} // namespace pap::test
