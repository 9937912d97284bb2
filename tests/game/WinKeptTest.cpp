// A won level is in the store from the frame its last pair is found, whatever
// follows within the second before the celebration; and a level started over a
// board in play begins face down with no pair open.

#include "game/GameScene.h"
#include "platform/linux/PrefsStore.h"

#include <gtest/gtest.h>

namespace pap::test {
namespace {

struct WinFixture : ::testing::Test {
    GameScene scene;

    MainScript& main() { return *scene.main; }
    // What a new run of the game would read from the file now.
    int storedInFile(const std::string& key) {
        QuietLog log;
        PrefsStore reread(scene.world.prefs.file(), log);
        return reread.GetInt(key);
    }
    // Finds every pair of the board by clicks.
    void winByClicks(SceneObject& board) {
        for (const auto& group : GameScene::pairsOf(board))
            for (std::size_t k = 0; k + 1 < group.size(); k += 2) {
                ASSERT_TRUE(scene.click(board, group[k]));
                ASSERT_TRUE(scene.click(board, group[k + 1]));
            }
    }
    bool faceDownAndClickable(SceneObject& board, int i) {
        const CustomButton& c = GameScene::card(board, i);
        return c.restsFaceDown() && c.angle() == 0.f && GameScene::button(board, i).interactable;
    }
};

TEST_F(WinFixture, TheLastPairStoresTheWinInTheFileAtOnceByClickAndByHint) {
    scene.begin();
    SceneObject& board = scene.addBoard(3, 4);
    scene.startGame("Level3");
    winByClicks(board);
    EXPECT_EQ(storedInFile("Level3Button"), 1) << "before any frame has run";

    SceneObject& next = scene.addBoard(4, 2);
    scene.world.frames(60);
    scene.startGame("Level4");
    scene.hint();
    EXPECT_EQ(main().matchsATMCount(), main().matchsNeededCount());
    EXPECT_EQ(storedInFile("Level4Button"), 1);
    EXPECT_TRUE(next.activeSelf());
}

TEST_F(WinFixture, HomeWithinTheSecondKeepsTheWin) {
    scene.begin();
    SceneObject& board = scene.addBoard(5, 2);
    scene.startGame("Level5");
    winByClicks(board);
    scene.world.frames(10);
    // Home: the scene goes, and the celebration with it.
    scene.engine.setSceneFactory([](Engine&, int) {});
    scene.call("home", [&] { scene.main->RestartGame(); });
    scene.world.frames(60);
    EXPECT_EQ(storedInFile("Level5Button"), 1);
}

TEST_F(WinFixture, TheCelebrationStoresTheLevelItWasForNotOneStartedSince) {
    scene.begin();
    SceneObject& board = scene.addBoard(3, 2);
    scene.addBoard(4, 4);
    scene.startGame("Level3");
    winByClicks(board);
    scene.world.frames(30);
    scene.startGame("Level4"); // within the second
    scene.world.frames(60);
    EXPECT_EQ(scene.world.prefs.GetInt("Level3Button"), 1);
    EXPECT_EQ(scene.world.prefs.GetInt("Level4Button"), 0);
    EXPECT_EQ(storedInFile("Level4Button"), 0);
    // Its other steps stay as they are: the board of the mode in play goes, the splash shows.
    EXPECT_TRUE(scene.winSplash->activeSelf());
}

TEST_F(WinFixture, AStartOverABoardInPlayBeginsFaceDownWithNoPairOpen) {
    scene.begin();
    SceneObject& board = scene.addBoard(3, 6);
    scene.startGame("Level3");
    auto groups = GameScene::pairsOf(board);
    ASSERT_EQ(groups.size(), 3u);
    // One pair found, one failed pair waiting to turn back, one card open.
    ASSERT_TRUE(scene.click(board, groups[0][0]));
    ASSERT_TRUE(scene.click(board, groups[0][1]));
    ASSERT_TRUE(scene.click(board, groups[1][0]));
    ASSERT_TRUE(scene.click(board, groups[2][0]));
    ASSERT_TRUE(scene.click(board, groups[1][1]));
    scene.world.frames(5);

    scene.startGame("Level3");
    EXPECT_EQ(main().firstCardOfPair(), nullptr);
    for (int i = 0; i < board.childCount(); ++i) EXPECT_TRUE(faceDownAndClickable(board, i)) << "card " << i;

    // The failed pair's turn back and unlock, due in a moment, belong to the old
    // deal: they must not turn or unlock a card of this one. Find its pairs at once.
    groups = GameScene::pairsOf(board);
    winByClicks(board);
    EXPECT_EQ(main().matchsATMCount(), 3);
    scene.world.frames(40); // past the old turn back (0.7 s) and unlock (1 s), before the celebration
    for (int i = 0; i < board.childCount(); ++i) {
        const CustomButton& c = GameScene::card(board, i);
        EXPECT_TRUE(c.finishedFlipFlag() && !c.sideCFlag()) << "card " << i << " left its face";
        EXPECT_FALSE(GameScene::button(board, i).interactable) << "card " << i << " was unlocked";
    }
    EXPECT_EQ(main().matchsATMCount(), 3);
    EXPECT_EQ(storedInFile("Level3Button"), 1);
}

TEST_F(WinFixture, OnlyTheDelayedTurnOfAnOldDealIsDroppedNotOneAskedForNow) {
    scene.begin();
    SceneObject& board = scene.addBoard(3, 4);
    scene.startGame("Level3");
    auto groups = GameScene::pairsOf(board);
    ASSERT_TRUE(scene.click(board, groups[0][0]));
    ASSERT_TRUE(scene.click(board, groups[1][0]));
    scene.startGame("Level3"); // the failed pair's turn back is still due
    CustomButton& card = GameScene::card(board, groups[0][0]);
    scene.call("FlipCard", [&] { scene.engine.callMethod(card, "FlipCard"); });
    EXPECT_FALSE(card.finishedFlipFlag()) << "a turn asked for by name now is made";
    scene.world.frames(120);
    EXPECT_TRUE(card.finishedFlipFlag());
    EXPECT_FALSE(card.sideCFlag()) << "it rests face up; the old deal's turn back was dropped";
}

TEST_F(WinFixture, AFailedPairOfTheSameDealStillTurnsBackAndUnlocks) {
    scene.begin();
    SceneObject& board = scene.addBoard(3, 4);
    scene.startGame("Level3");
    const auto groups = GameScene::pairsOf(board);
    ASSERT_TRUE(scene.click(board, groups[0][0]));
    ASSERT_TRUE(scene.click(board, groups[1][0]));
    scene.world.frames(120);
    EXPECT_TRUE(faceDownAndClickable(board, groups[0][0]));
    EXPECT_TRUE(faceDownAndClickable(board, groups[1][0]));
}

TEST_F(WinFixture, AStartOfAnotherLevelPutsAwayTheBoardLeftUnfinished) {
    scene.begin();
    SceneObject& first = scene.addBoard(3, 4);
    SceneObject& second = scene.addBoard(4, 4);
    scene.startGame("Level3");
    ASSERT_TRUE(scene.click(first, 0));
    scene.startGame("Level4");
    EXPECT_FALSE(first.activeSelf()) << "its cards could still be turned";
    EXPECT_TRUE(second.activeSelf());
    EXPECT_EQ(main().firstCardOfPair(), nullptr);
    scene.startGame("Level4"); // the same level again keeps its board
    EXPECT_TRUE(second.activeSelf());
}

} // namespace
} // namespace pap::test
