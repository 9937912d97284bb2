/*
 * Plays dealt boards by clicks and hints and checks matches, failed pairs, effects and the win
 * frame by frame. The fixture starts a level, then replaces the dealt faces by a layout of
 * letters, so a test knows which cards belong together. Clicks go through the buttons, hints
 * through the controller, and time passes only when a test runs frames, 60 to the second. Much of
 * the checking concerns cards that are turning or waiting, where button state, flip flag and angle
 * may disagree. The hint tests also read the log lines, which show the cards a hint considered.
 */
#include "game/GameScene.h"

#include <gtest/gtest.h>

namespace pap::test {
namespace {

// A dealt level 3 whose faces the test lays out itself: layout[i] names the
// picture of card i ('a', 'b', ...), so that every case knows its pairs.
struct PlayFixture : ::testing::Test {
    GameScene scene;
    SceneObject* board = nullptr;
    std::map<char, PictureRef> faces;

    // The faces must be assigned after startGame, since the start deals pictures of its own. Equal
    // letters share one picture: in "abab" cards 0 and 2 match, as do 1 and 3.
    void deal(const std::string& layout, int level = 3) {
        scene.begin();
        board = &scene.addBoard(level, static_cast<int>(layout.size()));
        scene.startGame("Level" + std::to_string(level));
        for (std::size_t i = 0; i < layout.size(); ++i) {
            auto& face = faces[layout[i]];
            if (!face) face = picture(std::string("face-") + layout[i]);
            card(static_cast<int>(i)).assignedImg = face;
        }
        // Drops the lines logged by the start, so that a test reads only what its own actions
        // write.
        scene.newLines();
    }
    CustomButton& card(int i) { return GameScene::card(*board, i); }
    UiButton& button(int i) { return GameScene::button(*board, i); }
    bool click(int i) { return scene.click(*board, i); }
    MainScript& main() { return *scene.main; }
    // Two seconds, longer than the 42 frames a failed pair waits plus its turn back, so cards are
    // at rest afterwards.
    void settle() { scene.world.frames(120); }
    // The angle is compared exactly, so a turn must end on 180 itself and not merely close to it;
    // the flag alone would not tell which side is up.
    bool faceUpAtRest(int i) { return card(i).finishedFlipFlag() && card(i).angle() == 180.f; }
    bool faceDownAtRest(int i) { return card(i).finishedFlipFlag() && card(i).angle() == 0.f; }
    std::vector<Vec3> starPositions() const {
        std::vector<Vec3> out;
        // scene.stars bears the same name and is left out, so the result holds just the stars that
        // matches have added.
        for (const auto& r : scene.engine.roots())
            if (r->name() == "Stars" && r.get() != scene.stars) out.push_back(r->position());
        return out;
    }
};

// Walks up to each deadline and then one frame past it: no stars at frame 29, stars at 30; board
// still shown at 59, win at 60. Card i has its star at (i, 10 + i, 0).
TEST_F(PlayFixture, OnePairWinsWithSoundAtOnceStarsAtHalfASecondAndTheWinAtOne) {
    deal("aa");
    ASSERT_TRUE(click(0));
    ASSERT_TRUE(click(1));
    // The chime and the picture's name.
    EXPECT_EQ(scene.world.audio.playedBesidesTurns(), (std::vector<std::string>{"match", "say:face-a"}));
    EXPECT_EQ(main().matchsATMCount(), 1);
    EXPECT_FALSE(button(0).interactable);
    EXPECT_FALSE(button(1).interactable);
    scene.world.frames(29);
    EXPECT_TRUE(starPositions().empty());
    scene.world.frames(1);
    EXPECT_EQ(starPositions(), (std::vector<Vec3>{{0, 10, 0}, {1, 11, 0}}));
    scene.world.frames(29);
    EXPECT_TRUE(board->activeSelf());
    EXPECT_EQ(scene.world.prefs.GetInt("Level3Button"), 1); // stored with the last pair
    scene.world.frames(1);
    EXPECT_FALSE(board->activeSelf());
    EXPECT_EQ(scene.world.audio.playedBesidesTurns(),
              (std::vector<std::string>{"match", "say:face-a", "applause"}));
    EXPECT_TRUE(scene.winSplash->activeSelf());
    EXPECT_TRUE(scene.confetti->isPlaying());
    EXPECT_FALSE(scene.gameOver->activeSelf());
}

// The win splash comes first, passCongrats then shows the advertisement, and the win panel waits
// until that is closed.
TEST_F(PlayFixture, AWholeLevelByClicksThenTheAdvertisementThenTheWinPanel) {
    deal("abab");
    // Level 3 does not switch the zoom camera on, so it is enabled by hand to make the win's
    // switching it off visible.
    scene.zoom->setEnabled(true);
    // Each start requests a new interstitial, so the last one belongs to this level. Both are
    // marked as loaded to prove that the older one is not shown.
    auto& adOfThisLevel = *scene.world.ads.interstitials.back();
    adOfThisLevel.loaded = true;
    scene.world.ads.interstitials.front()->loaded = true; // the scene start's, replaced since
    ASSERT_TRUE(click(0));
    scene.world.frames(20);
    ASSERT_TRUE(click(2));
    scene.world.frames(20);
    ASSERT_TRUE(click(3));
    ASSERT_TRUE(click(1));
    EXPECT_EQ(main().matchsATMCount(), 2);
    scene.world.frames(60);
    EXPECT_FALSE(scene.zoom->enabled());
    EXPECT_EQ(scene.world.prefs.GetInt("Level3Button"), 1);
    EXPECT_FALSE(board->activeSelf());
    EXPECT_TRUE(scene.winSplash->activeSelf());
    EXPECT_TRUE(scene.confetti->isPlaying());
    EXPECT_EQ(scene.world.audio.playedBesidesTurns(),
              (std::vector<std::string>{"match", "say:face-a", "match", "say:face-b", "applause"}));

    // Called by its registered name instead of directly, which also checks that the name reaches
    // the method.
    scene.call("passCongrats", [&] { scene.engine.callMethod(main(), "passCongrats"); });
    EXPECT_FALSE(scene.winSplash->activeSelf());
    EXPECT_FALSE(scene.confetti->isPlaying());
    EXPECT_EQ(adOfThisLevel.shows, 1);
    EXPECT_EQ(scene.world.ads.interstitials.front()->shows, 0);
    EXPECT_FALSE(scene.winPanel->activeSelf());
    adOfThisLevel.close();
    EXPECT_TRUE(scene.winPanel->activeSelf());
}

TEST_F(PlayFixture, WithoutAnAdvertisementReadyTheWinPanelComesAtOnce) {
    deal("aa");
    click(0);
    click(1);
    scene.world.frames(60);
    ASSERT_TRUE(scene.winSplash->activeSelf());
    scene.call("passCongrats", [&] { main().passCongrats(); });
    EXPECT_EQ(scene.world.ads.interstitials.back()->shows, 0);
    EXPECT_TRUE(scene.winPanel->activeSelf());
    EXPECT_FALSE(scene.winSplash->activeSelf());
}

TEST_F(PlayFixture, WinningLevelHundredShowsTheGameOverObjectOnly) {
    // Level 100 otherwise takes a first part of 154 pictures; two are plenty for a board with one
    // pair. It must be set before deal(), which starts the level.
    scene.main->level76_100FirstPartImageCount = 2;
    deal("aa", 100);
    click(0);
    click(1);
    scene.world.frames(60);
    EXPECT_EQ(scene.world.prefs.GetInt("Level100Button"), 1);
    EXPECT_FALSE(board->activeSelf());
    EXPECT_TRUE(scene.gameOver->activeSelf());
    EXPECT_FALSE(scene.winSplash->activeSelf());
    EXPECT_FALSE(scene.confetti->isPlaying());
    EXPECT_EQ(scene.world.audio.playedBesidesTurns().back(), "applause");
}

// The second click comes at frame 15 and fails the pair at once. Both cards wait 42 frames from
// that click, 0.7 seconds, before they turn back, and the controller is free for a new pair
// meanwhile.
TEST_F(PlayFixture, AFailedPairTurnsBackAtSevenTenthsWhileAThirdCardOpensANewPair) {
    deal("abcabc");
    ASSERT_TRUE(click(0));
    scene.world.frames(15);
    ASSERT_TRUE(click(1));
    EXPECT_FALSE(button(0).interactable);
    EXPECT_FALSE(button(1).interactable);
    EXPECT_EQ(main().firstCardOfPair(), nullptr);
    EXPECT_TRUE(scene.world.audio.playedBesidesTurns().empty());

    scene.world.frames(3);
    EXPECT_FALSE(click(0)); // face up, waiting: the click never arrives
    ASSERT_TRUE(click(2));  // a new pair begins at once
    EXPECT_EQ(main().firstCardOfPair(), &board->child(2));
    // click() tells whether the button took the click, not whether the game acted on it: card 2 is
    // still clickable, but stays the single first card and is not paired with itself.
    EXPECT_TRUE(click(2)); // its own clicks during its turn are ignored
    EXPECT_EQ(main().firstCardOfPair(), &board->child(2));

    scene.world.frames(38); // 41 frames after the second click
    EXPECT_TRUE(faceUpAtRest(0));
    EXPECT_TRUE(faceUpAtRest(1));
    scene.world.frames(1); // 0.7 s
    EXPECT_FALSE(card(0).finishedFlipFlag());
    EXPECT_FALSE(card(1).finishedFlipFlag());
    // 45 frames are enough for the turn back; after it the cards must be clickable again.
    scene.world.frames(45);
    EXPECT_TRUE(faceDownAtRest(0));
    EXPECT_TRUE(faceDownAtRest(1));
    EXPECT_TRUE(button(0).interactable);
    EXPECT_TRUE(button(1).interactable);
    EXPECT_EQ(main().matchsATMCount(), 0);

    ASSERT_TRUE(click(5)); // completes the pair opened by card 2
    EXPECT_EQ(main().matchsATMCount(), 1);
    settle();
    EXPECT_TRUE(faceUpAtRest(2));
    EXPECT_TRUE(faceUpAtRest(5));
    EXPECT_FALSE(click(2));
}

// The matches lie 10 frames apart, so their stars are due at frames 30 and 40. Each delayed effect
// must keep its own pair, or the second match would move or lose the stars of the first.
TEST_F(PlayFixture, TwoMatchesWithinHalfASecondKeepTheirOwnStars) {
    deal("aabb");
    click(0);
    click(1);
    scene.world.frames(10);
    click(2);
    click(3);
    scene.world.frames(20);
    EXPECT_EQ(starPositions(), (std::vector<Vec3>{{0, 10, 0}, {1, 11, 0}}));
    scene.world.frames(10);
    EXPECT_EQ(starPositions(), (std::vector<Vec3>{{0, 10, 0}, {1, 11, 0}, {2, 12, 0}, {3, 13, 0}}));
}

TEST_F(PlayFixture, HintBeforeAnyDealDoesNothing) {
    scene.begin();
    scene.newLines();
    scene.hint();
    EXPECT_TRUE(scene.newLines().empty());
    EXPECT_EQ(main().matchsATMCount(), 0);
}

// A hint counts the match and locks both cards as clicks do, but plays no chime or name and adds
// no stars. The log names the first card tried, 0, and its partner, 3.
TEST_F(PlayFixture, HintWithNoCardTurnedOpensTheFirstPairQuietly) {
    deal("abcabc");
    scene.hint();
    EXPECT_EQ(scene.newLines(), (std::vector<std::string>{"card11 Index : 0", "card2 Index : 3"}));
    EXPECT_EQ(main().matchsATMCount(), 1);
    EXPECT_FALSE(button(0).interactable);
    EXPECT_FALSE(button(3).interactable);
    settle();
    EXPECT_TRUE(faceUpAtRest(0));
    EXPECT_TRUE(faceUpAtRest(3));
    EXPECT_FALSE(button(0).interactable);
    EXPECT_TRUE(scene.world.audio.playedBesidesTurns().empty());
    EXPECT_TRUE(starPositions().empty());
}

// Card 4 is a b, whose partner is card 1. The first card is already known, so just the partner is
// logged, and afterwards no pair is left open.
TEST_F(PlayFixture, HintWithOneCardTurnedOpensItsPartner) {
    deal("abcabc");
    click(4);
    scene.hint();
    EXPECT_EQ(scene.newLines(), std::vector<std::string>{"card2 Index : 1"});
    EXPECT_EQ(main().firstCardOfPair(), nullptr);
    EXPECT_EQ(main().matchsATMCount(), 1);
    settle();
    EXPECT_TRUE(faceUpAtRest(1));
    EXPECT_TRUE(faceUpAtRest(4));
    EXPECT_TRUE(scene.world.audio.playedBesidesTurns().empty());
    EXPECT_TRUE(starPositions().empty());
    // Play goes on with clicks.
    EXPECT_TRUE(click(0));
    EXPECT_EQ(main().firstCardOfPair(), &board->child(0));
}

// Cards 0 and 2 match by clicks, and the hint opens 1 and 3. The win is counted from that hint:
// nothing at frame 59, the splash at frame 60.
TEST_F(PlayFixture, HintThatOpensTheLastPairWinsAndLaterHintsDoNothing) {
    deal("abab");
    click(0);
    click(2);
    scene.world.frames(10);
    scene.hint();
    EXPECT_EQ(main().matchsATMCount(), 2);
    // Throws away the first hint's lines, so an empty result below means that the second hint
    // logged nothing.
    scene.newLines();
    scene.hint();
    EXPECT_TRUE(scene.newLines().empty());
    EXPECT_EQ(scene.world.prefs.GetInt("Level3Button"), 1); // stored with the last pair
    scene.world.frames(59);
    EXPECT_FALSE(scene.winSplash->activeSelf());
    scene.world.frames(1);
    EXPECT_TRUE(scene.winSplash->activeSelf());
}

TEST_F(PlayFixture, HintSkipsACardWhosePartnerWaitsToTurnBack) {
    deal("abacbc");
    click(1); // b
    click(2); // a: a failed pair, both wait face up
    scene.hint();
    // Card 0 has its partner waiting; the hint goes on to card 3 and its partner 5.
    EXPECT_EQ(scene.newLines(),
              (std::vector<std::string>{"card11 Index : 0", "card11 Index : 3", "card2 Index : 5"}));
    EXPECT_EQ(main().matchsATMCount(), 1);
    // Card 0 was considered and passed over, so it must not have been locked.
    EXPECT_TRUE(button(0).interactable);
    settle();
    EXPECT_TRUE(faceUpAtRest(3));
    EXPECT_TRUE(faceUpAtRest(5));
    EXPECT_TRUE(faceDownAtRest(0));
}

// Cards 2 and 3 are both tried, but their partners 0 and 1 are waiting face up. A hint that finds
// no pair may neither count a match nor lock or turn the cards it tried.
TEST_F(PlayFixture, HintWithNoOpenablePairChangesNothing) {
    deal("abab");
    click(0);
    click(1); // both partners now wait face up with the failed pair
    scene.hint();
    EXPECT_EQ(scene.newLines(), (std::vector<std::string>{"card11 Index : 2", "card11 Index : 3"}));
    EXPECT_EQ(main().matchsATMCount(), 0);
    EXPECT_TRUE(button(2).interactable);
    EXPECT_TRUE(button(3).interactable);
    EXPECT_TRUE(card(2).finishedFlipFlag());
}

// An interactable button is no proof that a card is free. If the hint went by that alone it would
// take cards 0 and 1 again and count their match twice; it has to go on to 2 and 3.
TEST_F(PlayFixture, HintNeverTakesACardThatHasJustStartedTurning) {
    deal("aabb");
    click(0);
    click(1); // a match; both cards are still clickable for seven frames
    scene.hint();
    EXPECT_EQ(scene.newLines(), (std::vector<std::string>{"card11 Index : 2", "card2 Index : 3"}));
    EXPECT_EQ(main().matchsATMCount(), 2);
    settle();
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(faceUpAtRest(i)) << i;
}

TEST_F(PlayFixture, HintNeverTakesACardThatIsTurningBack) {
    deal("abab");
    click(0);
    click(1);
    // 42 frames of waiting and 25 of turning back: the button is on again while the flip is
    // unfinished, the state in which a hint must leave the card alone.
    scene.world.frames(42 + 25); // the failed pair is turning back and clickable again
    ASSERT_TRUE(button(0).interactable);
    ASSERT_FALSE(card(0).finishedFlipFlag());
    scene.hint();
    EXPECT_EQ(scene.newLines(), (std::vector<std::string>{"card11 Index : 2", "card11 Index : 3"}));
    EXPECT_EQ(main().matchsATMCount(), 0);
    settle();
    // Opens cards 0 and 2, which the first hint had to refuse while card 0 was in motion.
    scene.hint(); // at rest again: now the pair opens
    EXPECT_EQ(main().matchsATMCount(), 1);
}

// With a first card already turned, the hint looks for that card's partner and does not fall back
// on another pair. Card 0 is still waiting, so nothing happens and card 3 stays the open first
// card.
TEST_F(PlayFixture, HintForTheFirstCardWhosePartnerWaitsLeavesThePairOpen) {
    deal("abcabc");
    click(0); // a
    click(4); // b: fails; a's partner 3 is still face down
    click(3); // a again: card1 = 3, whose partner 0 waits face up
    scene.hint();
    EXPECT_TRUE(scene.newLines().empty());
    EXPECT_EQ(main().matchsATMCount(), 0);
    EXPECT_EQ(main().firstCardOfPair(), &board->child(3));
    settle();
    ASSERT_TRUE(faceDownAtRest(0));
    ASSERT_TRUE(click(0)); // the pair completes with a click once the partner is back
    EXPECT_EQ(main().matchsATMCount(), 1);
}

} // namespace
} // namespace pap::test
