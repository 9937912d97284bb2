/*
 * Starts levels by their mode names and checks the cards dealt, the values stored and what a
 * failed start leaves behind. A start requests an ad, remembers the mode text and sets the label,
 * then selects pictures and board, opens the board, deals, and finally sets the number of matches
 * needed and hides the menu. A step that fails ends the start there, and what came before it
 * stays, so the failure tests read the order of steps from the state left over. Where marking and
 * choosing the board fall in that order depends on the level.
 */
#include "game/GameScene.h"
#include "game/StaticScripts.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace pap::test {
namespace {

// How many cards of the board carry each face picture, by name.
std::map<std::string, int> facesOf(SceneObject& board) {
    // Reads each card's picture without a null check, so it may be called only after a deal that
    // reached every card. The size of the map is the number of different faces.
    std::map<std::string, int> faces;
    for (int i = 0; i < board.childCount(); ++i) ++faces[GameScene::card(board, i).assignedImg->name()];
    return faces;
}

// 40 pictures also cover level 7, whose group takes 9 + 25 = 34. Starting the scene in SetUp
// requests one ad, so a test counts from 1 or notes the number before.
struct StartFixture : ::testing::Test {
    GameScene scene{40};
    void SetUp() override { scene.begin(); }
    MainScript& main() { return *scene.main; }
    std::size_t interstitials() const { return scene.world.ads.interstitials.size(); }
};

TEST_F(StartFixture, SceneStartRequestsAnAdEmptiesTheLabelAndPicksTheDefaultCategory) {
    EXPECT_EQ(interstitials(), 1u);
    EXPECT_EQ(scene.label->text, "");
    // Compares the pointers: the controller holds the category's own list, not a copy of it.
    EXPECT_EQ(main().pickList("imgCollection"), scene.defaultCategory->categoryImages);
    EXPECT_EQ(main().closedCardPicture(), scene.defaultCategory->closedCardLooks);
    // The default category is a component of the camera's object, so that object is the picked
    // one.
    EXPECT_EQ(main().pickedCat, scene.cameraObject);
    EXPECT_EQ(main().currentCategory(), scene.defaultCategory);
}

TEST_F(StartFixture, ModeNamesThatNameNoLevelOnlyRequestAnAdAndAreRemembered) {
    SceneObject& board7 = scene.addBoard(7, 4);
    scene.label->text = "Menu";
    // Throws away the lines of the scene's start, so the check after the loop sees only what these
    // modes write.
    scene.newLines();
    // Names must match exactly: another case, a leading zero, a space inside or at the end, or a
    // number outside 1 to 100 names no level. Board 7 is there so that a looser match would open
    // it.
    for (const std::string mode :
         {"level7", "Level07", "Level 7", "Level101", "", "Level0", "Level-7", "Level7 "}) {
        SCOPED_TRACE("mode \"" + mode + "\"");
        const auto before = interstitials();
        scene.startGame(mode);
        EXPECT_EQ(interstitials(), before + 1);
        EXPECT_EQ(main().lastModeText(), mode);
        EXPECT_EQ(scene.label->text, "Menu");
        EXPECT_FALSE(board7.activeSelf());
        EXPECT_TRUE(scene.menu->activeSelf());
        EXPECT_EQ(main().board(), nullptr);
        EXPECT_TRUE(main().pickList("imgCollection6_2")->empty());
    }
    EXPECT_TRUE(scene.newLines().empty());
    EXPECT_EQ(scene.world.prefs.pendingWrites(), 0u);
}

TEST_F(StartFixture, LevelSevenStartsWithItsLabel) {
    SceneObject& board7 = scene.addBoard(7, 4);
    scene.startGame("Level7");
    EXPECT_EQ(scene.label->text, "Level 7");
    EXPECT_EQ(main().board(), &board7);
    EXPECT_TRUE(board7.activeSelf());
    EXPECT_FALSE(scene.menu->activeSelf());
    EXPECT_EQ(main().matchsNeededCount(), 2);
}

TEST_F(StartFixture, LevelOneOnEightCardsStretchesTheTwoPicturesToFourCardsEach) {
    SceneObject& board = scene.addBoard(1, 8);
    scene.newLines();
    scene.startGame("Level1");
    // A start writes the number of the board's cards as a log line.
    EXPECT_EQ(scene.newLines(), std::vector<std::string>{"8"});
    EXPECT_EQ(main().pickList("imgCollection1")->count(), 4); // stretched once, and kept until the next start
    // 8 cards need 4 pictures and the level has 2, so the list doubles to D0 and D1 twice each.
    // Every entry gives two cards, which makes 4 cards per face and 4 matches.
    EXPECT_EQ(facesOf(board), (std::map<std::string, int>{{"D0", 4}, {"D1", 4}}));
    EXPECT_EQ(main().matchsNeededCount(), 4);
    EXPECT_EQ(main().matchsATMCount(), 0);
    EXPECT_EQ(scene.world.prefs.GetInt("Level"), 1);
    EXPECT_EQ(scene.storedSeen("D0"), 1);
    EXPECT_EQ(scene.storedSeen("D1"), 1);
    EXPECT_EQ(scene.storedSeen("D2"), 0);
    // The cards are dealt face down: the button shows the category's closed look, and the card
    // keeps it to turn back to.
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(GameScene::button(board, i).image.picture, scene.defaultCategory->closedCardLooks);
        EXPECT_EQ(GameScene::card(board, i).defaultCard, scene.defaultCategory->closedCardLooks);
    }
    EXPECT_EQ(main().lastModeText(), "Level1");
    EXPECT_EQ(scene.label->text, "Level 1");
}

TEST_F(StartFixture, LevelOneOnTwoCardsDealsOnePictureAndMarksBoth) {
    SceneObject& board = scene.addBoard(1, 2);
    scene.startGame("Level1");
    const auto round = main().pickList("imgCollection1");
    ASSERT_EQ(round->count(), 2);
    // One pair needs only the first picture of the shuffled list. Marking goes by the level's list
    // and not by the cards, so the other picture counts as seen too.
    EXPECT_EQ(GameScene::card(board, 0).assignedImg, round->at(0));
    EXPECT_EQ(GameScene::card(board, 1).assignedImg, round->at(0));
    EXPECT_EQ(scene.storedSeen("D0"), 1);
    EXPECT_EQ(scene.storedSeen("D1"), 1);
    EXPECT_EQ(main().matchsNeededCount(), 1);
}

TEST_F(StartFixture, LevelsTwoToFiveDealSixOfTheFirstNineAndMarkAllNine) {
    for (int level = 2; level <= 5; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        SceneObject& board = scene.addBoard(level, 12);
        scene.startGame("Level" + std::to_string(level));
        // Levels 2 to 5 share this list. It is replaced at each start and does not grow, so it has
        // 9 entries every time.
        const auto round = main().pickList("imgCollection2");
        ASSERT_EQ(round->count(), 9);
        // 12 cards take the first 6 entries of the shuffled list. The last 3 are marked as seen
        // without being dealt.
        std::set<std::string> firstSix;
        for (int i = 0; i < 6; ++i) firstSix.insert(round->at(i)->name());
        const auto faces = facesOf(board);
        EXPECT_EQ(faces.size(), 6u);
        for (const auto& [name, cards] : faces) {
            EXPECT_EQ(cards, 2) << name;
            EXPECT_TRUE(firstSix.count(name)) << name;
        }
        for (int i = 0; i < 9; ++i) EXPECT_EQ(scene.storedSeen("D" + std::to_string(i)), 1);
        EXPECT_EQ(scene.storedSeen("D9"), 0);
        EXPECT_EQ(main().matchsNeededCount(), 6);
    }
}

TEST_F(StartFixture, LevelTwoStoresTwoUnderLevelAndLevelsThreeToFiveStoreNothingThere) {
    scene.addBoard(1, 2);
    scene.addBoard(2, 2);
    scene.addBoard(3, 2);
    scene.startGame("Level2");
    EXPECT_EQ(scene.world.prefs.GetInt("Level"), 2);
    scene.startGame("Level3");
    EXPECT_EQ(scene.world.prefs.GetInt("Level"), 2);
    // Going back to level 1 lowers the stored value from 2 to 1: it is the level last stored, not
    // the highest reached.
    scene.startGame("Level1");
    EXPECT_EQ(scene.world.prefs.GetInt("Level"), 1);
}

TEST_F(StartFixture, LevelsTwoToFiveMarkNineAlsoOnFourCards) {
    SceneObject& board = scene.addBoard(4, 4);
    // 4 cards show only two faces, yet the nine are marked: the size of the board plays no part in
    // marking.
    scene.startGame("Level4");
    EXPECT_EQ(facesOf(board).size(), 2u);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(scene.storedSeen("D" + std::to_string(i)), 1);
}

TEST_F(StartFixture, ABoardWithoutCardsHidesTheMenuAndNeedsNothing) {
    scene.addBoard(3, 0);
    scene.newLines();
    scene.startGame("Level3");
    // With no cards there is nothing to deal, but the start still runs to its end: it writes the
    // count, needs 0 matches and hides the menu.
    EXPECT_EQ(scene.newLines(), std::vector<std::string>{"0"});
    EXPECT_FALSE(scene.menu->activeSelf());
    EXPECT_EQ(main().matchsNeededCount(), 0);
}

TEST_F(StartFixture, EveryStartWritesTheCardCountOnceAndRequestsAnAd) {
    scene.addBoard(3, 6);
    scene.newLines();
    scene.startGame("Level3");
    scene.startGame("Level3");
    EXPECT_EQ(scene.newLines(), (std::vector<std::string>{"6", "6"}));
    // One request from the start of the scene and one for each of the two games.
    EXPECT_EQ(interstitials(), 3u);
}

TEST_F(StartFixture, TheCategoryListIsSharedSoLaterPicturesAreSeenAndNeverChanged) {
    // A scene of its own with a single picture in the default category, too few for the 2 that
    // level 1 takes.
    GameScene small(1, 1);
    small.begin();
    small.addBoard(1, 2);
    EXPECT_TRUE(small.logged("YOU NEED AT LEAST 2 PICTURES PER COLLECTION"));
    small.startGame("Level1");
    EXPECT_TRUE(small.loggedContaining("range of 2 from 0 in a list of 1"));
    // Added to the category's list and not picked again. The next start finds it because the
    // controller holds that same list.
    small.defaultCategory->categoryImages->add(picture("late"));
    small.startGame("Level1");
    EXPECT_EQ(small.main->matchsNeededCount(), 1);
    EXPECT_EQ(small.storedSeen("late"), 1);
    // Still the two pictures: a start must not stretch or shorten the category's own list.
    EXPECT_EQ(small.defaultCategory->categoryImages->count(), 2);
}

// A deal shuffles by the clock of its own game's engine, whichever engine
// stepped last: the round list and the deck each with a generator seeded from
// the tick count at the start.
TEST(StartDeal, ShufflesByTheTickClockOfItsOwnEngine) {
    GameScene scene;
    scene.engine.setTickClock([] { return std::uint64_t{7000}; });
    SceneObject& board = scene.addBoard(2, 12);
    scene.begin();
    // Steps last and on another clock. A deal that took its seed from the engine that stepped most
    // recently would shuffle by 99.
    GameScene other; // another game that stepped after it, on another clock
    other.engine.setTickClock([] { return std::uint64_t{99}; });
    other.begin();
    scene.startGame("Level2");

    // Repeats the deal by hand: the first 9 pictures are shuffled, the first 6 of them are laid
    // down twice, and the 12 are shuffled again. The second shuffle needs a new generator with the
    // same seed, as one carried on from the first would give another order.
    std::vector<PictureRef> round = scene.defaultCategory->categoryImages->getRange(0, 9)->items();
    RuntimeRandom roundGenerator(7000);
    StaticScripts::ShuffleWith(round, roundGenerator);
    std::vector<PictureRef> deck(round.begin(), round.begin() + 6);
    deck.insert(deck.end(), round.begin(), round.begin() + 6);
    RuntimeRandom deckGenerator(7000);
    StaticScripts::ShuffleWith(deck, deckGenerator);
    ASSERT_EQ(board.childCount(), 12);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(GameScene::card(board, i).assignedImg, deck[i]) << "card " << i;
}

// A category of two pictures: level 1 plays, the others fail at their range,
// each leaving what its order of steps did before.
TEST(StartFailure, TooFewPicturesLeaveWhatTheLevelsOrderDid) {
    GameScene scene(2);
    scene.begin();
    SceneObject& board1 = scene.addBoard(1, 2);
    SceneObject& board2 = scene.addBoard(2, 4);
    SceneObject& board3 = scene.addBoard(3, 4);
    scene.startGame("Level1");
    ASSERT_EQ(scene.main->matchsNeededCount(), 1);
    // The successful level 1 hid the menu. It is shown again so that the failed starts can be seen
    // to leave it open.
    scene.menu->SetActive(true);
    // Gives the key a known value, so the 2 found later must come from the failed start of level
    // 2.
    scene.world.prefs.SetInt("Level", 1);
    const int neededBefore = scene.main->matchsNeededCount();

    scene.startGame("Level2");
    EXPECT_TRUE(scene.loggedContaining("range of 9 from 0 in a list of 2"));
    EXPECT_EQ(scene.world.prefs.GetInt("Level"), 2);
    EXPECT_EQ(scene.label->text, "Level 2");
    EXPECT_EQ(scene.main->board(), &board1); // the board comes after the selection in level 2
    EXPECT_FALSE(board2.activeSelf());
    EXPECT_TRUE(scene.menu->activeSelf());
    EXPECT_EQ(scene.main->matchsNeededCount(), neededBefore);

    scene.startGame("Level3");
    EXPECT_EQ(scene.label->text, "Level 3");
    EXPECT_EQ(scene.main->board(), &board3); // and before it from level 3 on
    EXPECT_FALSE(board3.activeSelf());
    EXPECT_TRUE(scene.menu->activeSelf());
    EXPECT_EQ(scene.main->lastModeText(), "Level3");
    // The selection failed before the deal, so these cards have not been given a picture.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(GameScene::card(board3, i).assignedImg, nullptr);
}

TEST(StartFailure, AMissingBoardFailsAtOpeningAfterMarkingOnlyWhereMarkingComesFirst) {
    struct Case {
        int level;
        bool marked;
    };
    // No board is added, so opening it fails in each case. Levels 1 and 6 mark their pictures
    // before that step and level 3 only after it.
    for (const Case c : {Case{1, true}, Case{3, false}, Case{6, true}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        GameScene scene(40);
        scene.begin();
        scene.startGame("Level" + std::to_string(c.level));
        EXPECT_TRUE(scene.loggedContaining("no board for Level" + std::to_string(c.level)));
        EXPECT_EQ(scene.main->board(), nullptr);
        EXPECT_TRUE(scene.menu->activeSelf());
        EXPECT_EQ(scene.main->matchsNeededCount(), 0);
        // Adds up the stored flags. Only whether the sum is above zero matters, since the number
        // of different pictures level 6 marks depends on its draws.
        int marked = 0;
        for (int i = 0; i < 40; ++i) marked += scene.storedSeen("D" + std::to_string(i));
        EXPECT_EQ(marked > 0, c.marked);
    }
}

TEST(StartFailure, AnOddBoardLaysAllButTheLastCardAndDoesNotClose) {
    GameScene scene;
    scene.begin();
    SceneObject& board = scene.addBoard(3, 5);
    // Marks the last card with a picture of its own, so a card left alone can be told from one
    // that was cleared.
    const PictureRef before = picture("before");
    GameScene::card(board, 4).assignedImg = before;
    GameScene::card(board, 4).SetDefaultCard(before);
    scene.startGame("Level3");
    // Five cards make two pairs, a deck with positions 0 to 3, so the card at index 4 asks for one
    // too many.
    EXPECT_TRUE(scene.loggedContaining("position 4 of a list of 4"));
    for (int i = 0; i < 4; ++i) EXPECT_NE(GameScene::card(board, i).assignedImg, nullptr);
    EXPECT_EQ(GameScene::card(board, 4).assignedImg, before);
    EXPECT_EQ(GameScene::card(board, 4).defaultCard, before);
    // The board opens before the deal, while hiding the menu and setting the matches come after
    // it. Board and menu are therefore both visible.
    EXPECT_TRUE(board.activeSelf());
    EXPECT_TRUE(scene.menu->activeSelf());
    EXPECT_EQ(scene.main->matchsNeededCount(), 0);
}

TEST(StartFailure, AChildWithoutACardStopsTheDealThere) {
    GameScene scene;
    scene.begin();
    // Built by hand, because addBoard makes only children that are cards. Index 2 of levelModes is
    // level 3.
    SceneObject& board = scene.boards->addChild("Level3Mode");
    scene.addCard(board, 0);
    scene.addCard(board, 1);
    board.addChild("Decoration");
    scene.addCard(board, 3);
    scene.main->levelModes[2] = &board;
    scene.startGame("Level3");
    EXPECT_TRUE(scene.loggedContaining("Level3Mode/Decoration has no component"));
    EXPECT_NE(GameScene::card(board, 0).assignedImg, nullptr);
    EXPECT_NE(GameScene::card(board, 1).assignedImg, nullptr);
    // The deal follows the order of the children: the first two have their pictures when it stops
    // at the decoration, and the card behind it gets none.
    EXPECT_EQ(GameScene::card(board, 3).assignedImg, nullptr);
    EXPECT_TRUE(scene.menu->activeSelf());
}

TEST(StartFailure, WithoutAdvertisingControllerNothingHappens) {
    GameScene scene;
    scene.addBoard(3, 4);
    // Before the scene has started, MainScript has not found its advertising controller.
    scene.startGame("Level3");
    EXPECT_TRUE(scene.loggedContaining("no advertising controller"));
    // The ad request comes before the mode text is remembered, so not even the text changes. The
    // label keeps its first words because the scene has not started and emptied it.
    EXPECT_EQ(scene.main->lastModeText(), "");
    EXPECT_EQ(scene.main->board(), nullptr);
    EXPECT_EQ(scene.label->text, "Peek-a-Pair");
}

TEST(StartMarking, APictureNamedLikeALevelKeyIsNeverMarked) {
    GameScene scene(2);
    auto& list = *scene.defaultCategory->categoryImages;
    // Swapped in before the scene starts. A picture is marked as seen under its bare name, so
    // marking this one would write over the value a level keeps under that key.
    list.items()[1] = picture("Level7Button");
    scene.begin();
    scene.addBoard(1, 2);
    scene.startGame("Level1");
    EXPECT_EQ(scene.world.prefs.GetInt("Level7Button"), 0);
    EXPECT_EQ(scene.storedSeen("D0"), 1);
    EXPECT_TRUE(scene.logged("picture \"Level7Button\" is not marked as seen: its name is a level key"));
    EXPECT_EQ(scene.main->matchsNeededCount(), 1); // the level is played all the same
}

} // namespace
} // namespace pap::test
