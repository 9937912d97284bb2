/*
 * Checks what follows a level: dealing it again, going on to the next level with another category,
 * reloading the scene and quitting. The fixture wins boards by hints and calls the controller's
 * methods by their registered names. RestartLevel goes back to the default category, while
 * RestartLevelNextCategory stores the win, picks a category and starts the next level. The first
 * letter of a picture's name tells its category, D for the default and A, B or C for the others,
 * and the tests rely on that to see where a board was dealt from. The last test checks the
 * registered names and fields themselves.
 */
#include "game/GameScene.h"

#include <gtest/gtest.h>

namespace pap::test {
namespace {

// True for a board without cards as well, so the tests use it on boards they have given cards.
bool allFrom(SceneObject& board, char prefix) {
    for (int i = 0; i < board.childCount(); ++i)
        if (GameScene::card(board, i).assignedImg->name().front() != prefix) return false;
    return true;
}

struct RestartFixture : ::testing::Test {
    // A default category of 120 pictures suffices up to level 30, which takes 75 + 25; levels from
    // 51 need 154 and work here only with a lowered count.
    GameScene scene{120, 3, 120};
    void SetUp() override { scene.begin(); }
    MainScript& main() { return *scene.main; }
    void call(const char* method) {
        scene.call(method, [&] { scene.engine.callMethod(main(), method); });
    }
    // Wins the level on the board by hints, as a player who asks for every pair.
    void winByHints(SceneObject& board) {
        // One hint opens one pair. After the last one 20 + 60 frames pass, more than the 60 until
        // the win.
        for (int pairs = 0; pairs < board.childCount() / 2; ++pairs) {
            scene.hint();
            scene.world.frames(20);
        }
        scene.world.frames(60);
        // In a helper, a failed ASSERT ends the helper and not the test that called it.
        ASSERT_FALSE(board.activeSelf());
        call("passCongrats");
        // The panel is up without any advertisement being closed, because none is loaded in these
        // scenes.
        ASSERT_TRUE(scene.winPanel->activeSelf());
    }
};

// Category B is picked and the level won with B pictures first, so the restart has to undo the
// category, the turned cards and the match count before it can pass.
TEST_F(RestartFixture, RestartLevelDealsTheSameLevelAgainFromTheDefaultCategoryFaceDown) {
    SceneObject& board = scene.addBoard(12, 6);
    scene.call("pick B", [&] { scene.categories[1]->PickThisCategory(); });
    scene.startGame("Level12");
    ASSERT_TRUE(allFrom(board, 'B'));
    winByHints(board);
    const auto adsBefore = scene.world.ads.interstitials.size();

    call("RestartLevel");
    EXPECT_FALSE(scene.winPanel->activeSelf());
    EXPECT_FALSE(scene.gameOver->activeSelf());
    EXPECT_TRUE(board.activeSelf());
    EXPECT_EQ(main().lastModeText(), "Level12");
    // The camera object stands in pickedCat when the default category is in use.
    EXPECT_EQ(main().pickedCat, scene.cameraObject);
    EXPECT_EQ(main().matchsATMCount(), 0);
    EXPECT_EQ(main().matchsNeededCount(), 3);
    // A restart goes through a normal start, which requests one new interstitial.
    EXPECT_EQ(scene.world.ads.interstitials.size(), adsBefore + 1);
    // The pick list holds this start's picks from the default category after the earlier ones.
    EXPECT_EQ(main().pickList("imgCollection11_2")->count(), 10);
    int fromDefault = 0;
    // The comparison yields 0 or 1, so the sum counts the pictures whose name begins with D.
    for (const auto& p : main().pickList("imgCollection11_2")->items())
        fromDefault += p->name().front() == 'D';
    EXPECT_EQ(fromDefault, 5);
    // The cards were all face up after the win, so angle, flags, button and closed look must each
    // have been put back.
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const auto& card = GameScene::card(board, i);
        EXPECT_EQ(card.angle(), 0.f);
        EXPECT_TRUE(card.finishedFlipFlag());
        EXPECT_TRUE(card.sideCFlag());
        EXPECT_TRUE(GameScene::button(board, i).interactable);
        EXPECT_EQ(GameScene::button(board, i).image.picture, scene.defaultCategory->closedCardLooks);
        EXPECT_EQ(board.child(i).rotation, (Vec3{0, 0, 0}));
    }
    // The level plays again to a win.
    winByHints(board);
    EXPECT_EQ(scene.world.prefs.GetInt("Level12Button"), 1);
}

TEST_F(RestartFixture, RestartLevelNextCategoryStoresTheWinPicksAnotherCategoryAndDealsTheNextLevel) {
    SceneObject& board5 = scene.addBoard(5, 4);
    SceneObject& board6 = scene.addBoard(6, 4);
    scene.startGame("Level5");
    winByHints(board5);
    scene.world.prefs.SetInt("Level5Button", 0); // so that the second store shows
    // Scripts the draw of the next category, which makes the result child 2, the one with C
    // pictures.
    scene.world.random.ints = {2};
    call("RestartLevelNextCategory");
    EXPECT_EQ(scene.world.prefs.GetInt("Level5Button"), 1);
    EXPECT_FALSE(scene.winPanel->activeSelf());
    EXPECT_EQ(main().pickedCat, &scene.categoryMaster->child(2));
    EXPECT_EQ(main().currentCategory(), scene.categories[2]);
    EXPECT_EQ(main().lastModeText(), "Level6");
    EXPECT_EQ(scene.label->text, "Level 6");
    EXPECT_TRUE(board6.activeSelf());
    EXPECT_TRUE(allFrom(board6, 'C'));
    // The back of the cards changes with the category as well, both in the controller and on the
    // dealt buttons.
    EXPECT_EQ(main().closedCardPicture(), scene.categories[2]->closedCardLooks);
    EXPECT_EQ(GameScene::button(board6, 0).image.picture, scene.categories[2]->closedCardLooks);
}

// Boards for levels 6 to 30 leave 24 steps from Level6, one for each round, so every round has a
// board to start on.
TEST_F(RestartFixture, NextCategoryNeverRepeatsTheOnePickedLast) {
    for (int level = 6; level <= 30; ++level) scene.addBoard(level, 2);
    scene.startGame("Level6");
    // The first round compares with the default category's object, later rounds with the category
    // picked just before.
    SceneObject* previous = main().pickedCat;
    std::set<SceneObject*> seen;
    for (int round = 0; round < 24; ++round) {
        call("RestartLevelNextCategory");
        ASSERT_NE(main().pickedCat, previous) << "round " << round;
        ASSERT_EQ(main().pickedCat->parent(), scene.categoryMaster);
        seen.insert(main().pickedCat);
        previous = main().pickedCat;
    }
    // All three categories must turn up, which rules out a choice that merely alternates between
    // two.
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(main().lastModeText(), "Level30");
}

TEST_F(RestartFixture, AfterLevelHundredTheNextModeStartsNothing) {
    // Lowered from 154, which the 120 pictures here could not supply.
    main().level76_100FirstPartImageCount = 4;
    SceneObject& board = scene.addBoard(100, 2);
    scene.startGame("Level100");
    scene.hint();
    // The win comes 60 frames after the hint that opens the single pair.
    scene.world.frames(80);
    ASSERT_TRUE(scene.gameOver->activeSelf());
    // The win has already stored a 1; clearing it shows that the call below stores it again.
    scene.world.prefs.SetInt("Level100Button", 0);
    const auto adsBefore = scene.world.ads.interstitials.size();
    const int needed = main().matchsNeededCount();
    call("RestartLevelNextCategory");
    EXPECT_FALSE(scene.gameOver->activeSelf());
    EXPECT_EQ(scene.world.prefs.GetInt("Level100Button"), 1);
    EXPECT_EQ(main().pickedCat->parent(), scene.categoryMaster);
    // The mode text moves on and an advertisement is requested even though no board exists for
    // 101. The start stops there, so the pairs needed and the label keep the values of level 100.
    EXPECT_EQ(main().lastModeText(), "Level101");
    EXPECT_EQ(scene.world.ads.interstitials.size(), adsBefore + 1);
    EXPECT_FALSE(board.activeSelf());
    EXPECT_EQ(main().matchsNeededCount(), needed);
    EXPECT_EQ(scene.label->text, "Level 100");
}

// With 0 categories the default stays in use, with 1 the picked category A does. In both cases
// there is nothing else to choose, and the next level must still be dealt.
TEST(RestartNext, WithNoOtherCategoryTheNextLevelComesFromTheCategoryInUse) {
    for (int categories : {0, 1}) {
        SCOPED_TRACE(std::to_string(categories) + " categories");
        GameScene scene(40, categories, 40);
        scene.begin();
        if (categories == 1) scene.call("pick A", [&] { scene.categories[0]->PickThisCategory(); });
        const SceneObject* inUse = scene.main->pickedCat;
        SceneObject& board4 = scene.addBoard(4, 2);
        SceneObject& board5 = scene.addBoard(5, 4);
        scene.startGame("Level4");
        ASSERT_TRUE(board4.activeSelf());
        const int drawsBefore = scene.world.random.rangeCalls;
        scene.call("next", [&] { scene.main->RestartLevelNextCategory(); });
        // Starting level 5 makes no range draw either, so an unchanged count means that no
        // category was drawn.
        EXPECT_EQ(scene.world.random.rangeCalls, drawsBefore);
        EXPECT_EQ(scene.main->pickedCat, inUse);
        EXPECT_TRUE(board5.activeSelf());
        EXPECT_TRUE(allFrom(board5, categories == 1 ? 'A' : 'D'));
        // Level 4 was started but never won here: the store belongs to RestartLevelNextCategory
        // itself and does not depend on a win.
        EXPECT_EQ(scene.world.prefs.GetInt("Level4Button"), 1);
    }
}

TEST_F(RestartFixture, RestartGameSwitchesTheCameraOffAndLoadsSceneZero) {
    std::vector<int> loaded;
    // Records the index of each load and builds a single root, whose presence below proves that
    // the new scene replaced the old one.
    scene.engine.setSceneFactory([&](Engine& engine, int index) {
        loaded.push_back(index);
        engine.createRoot("Fresh");
    });
    scene.addBoard(3, 2);
    scene.startGame("Level3");
    scene.zoom->setEnabled(true);
    bool zoomOffBeforeTheLoad = false;
    scene.call("RestartGame", [&] {
        main().RestartGame();
        // Read inside the call, while the scene that owns this camera is still there.
        zoomOffBeforeTheLoad = !scene.zoom->enabled();
    });
    EXPECT_TRUE(zoomOffBeforeTheLoad);
    EXPECT_EQ(loaded, std::vector<int>{0});
    EXPECT_NE(scene.engine.findPath("Fresh"), nullptr);
    EXPECT_EQ(scene.world.prefs.GetInt("D0"), 1); // progress stays
}

TEST_F(RestartFixture, HoldingTheBackKeyQuitsOnTheNextFrame) {
    scene.world.frames(3);
    EXPECT_FALSE(scene.engine.quitRequested());
    FrameInput back;
    // One frame with the key held is enough; the three frames before it show that nothing else
    // asks to quit.
    back.backHeld = true;
    scene.world.frames(1, back);
    EXPECT_TRUE(scene.engine.quitRequested());
}

// Scenes and buttons reach the controller by text, so renaming a method or field without its
// registration breaks them; this test catches that for the names listed.
TEST_F(RestartFixture, RegisteredNamesReachTheController) {
    const ClassInfo* info = scene.world.registry.find("MainScript");
    ASSERT_NE(info, nullptr);
    for (const char* name : {"StartGame", "Hint", "passCongrats", "RestartGame", "RestartLevel",
                             "RestartLevelNextCategory", "DelayedMatchEffects", "FinishGameEffects"})
        EXPECT_NE(info->findMethod(name), nullptr) << name;
    // StartGame receives the mode text, such as Level57, so it has to be registered as taking
    // text.
    EXPECT_TRUE(info->findMethod("StartGame")->takesText);
    for (const char* name : {"menuUImaster",
                             "levelText",
                             "level1Mode",
                             "level57Mode",
                             "level100Mode",
                             "winGameEffect",
                             "categoryMaster",
                             "pickedCat",
                             "mediumMode",
                             "hardMode",
                             "sfxMatch",
                             "sfxApplause",
                             "starsEffect",
                             "confettiEffect",
                             "winSplash1",
                             "gameOver",
                             "mainZoom",
                             "pinchToZoomImage",
                             "level6_10FirstPartImageCount",
                             "level76_100FirstPartImageCount",
                             "rate6_10",
                             "rate41_50"})
        EXPECT_NE(info->findField(name), nullptr) << name;
    EXPECT_EQ(info->findField("level101Mode"), nullptr);

    // A board set through its field name is the board the level deals on.
    SceneObject& board = scene.boards->addChild("Level57Mode");
    info->findField("level57Mode")->set(main(), FieldValue{&board});
    // Three pictures instead of 154, so that level 57 can start on the fixture's 120; it also
    // shows that a number set by field name reaches the start.
    info->findField("level51_75FirstPartImageCount")->set(main(), FieldValue{3});
    scene.startGame("Level57");
    EXPECT_EQ(main().board(), &board);
    EXPECT_EQ(MainScript().sfxMatch, Sound{"match"});
    EXPECT_EQ(MainScript().sfxApplause, Sound{"applause"});
}

} // namespace
} // namespace pap::test
