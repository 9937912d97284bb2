/*
 * Follows a card's turn frame by frame on a two-card board. A turn to the face adds 12 degrees a
 * frame and a turn back takes off 4, and the angle decides which picture the button shows and
 * whether it takes clicks. Tests start a turn through the card's methods, run an exact number of
 * frames, then read the angle, the flags and the button together. The delayed calls run after the
 * cards have moved in that frame, so their effect on the angle shows one frame later.
 */
#include "game/GameScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace pap::test {
namespace {

struct CardFixture : ::testing::Test {
    GameScene scene;
    // Points at a board held by the scene. It is null until SetUp has run, and the helpers below
    // dereference it unchecked.
    SceneObject* board = nullptr;
    PictureRef face = picture("face");
    PictureRef back = picture("back");

    void SetUp() override {
        board = &scene.addBoard(3, 2);
        board->SetActive(true);
        for (int i = 0; i < 2; ++i) {
            card(i).assignedImg = face;
            card(i).SetDefaultCard(back);
        }
        scene.begin();
    }
    CustomButton& card(int i = 0) { return GameScene::card(*board, i); }
    UiButton& button(int i = 0) { return GameScene::button(*board, i); }
};

TEST_F(CardFixture, TurnToTheFaceTakesFifteenFrames) {
    card().startTurn();
    for (int frame = 1; frame <= 15; ++frame) {
        scene.world.frames(1);
        SCOPED_TRACE("frame " + std::to_string(frame));
        EXPECT_FLOAT_EQ(card().angle(), 12.f * frame);
        EXPECT_FLOAT_EQ(board->child(0).rotation.y, 12.f * frame);
        // The picture changes as the card passes its edge at 90 degrees: frame 7 stands at 84 and
        // still shows the back, frame 8 at 96 shows the face and stops taking clicks.
        const bool faceShows = frame >= 8;
        EXPECT_EQ(button().image.picture, faceShows ? face : back);
        EXPECT_EQ(button().interactable, !faceShows);
        EXPECT_EQ(card().finishedFlipFlag(), frame == 15);
        EXPECT_EQ(card().sideCFlag(), frame != 15);
    }
    scene.world.frames(5);
    EXPECT_FLOAT_EQ(card().angle(), 180);
}

TEST_F(CardFixture, EachTurnPlaysTheTurnSoundOnceAsItLeavesItsEnd) {
    const auto turns = [&] {
        return std::count(scene.world.audio.played.begin(), scene.world.audio.played.end(), "turn");
    };
    card().startTurn();
    EXPECT_EQ(turns(), 0); // the card moves in the next frame, and the sound with it
    scene.world.frames(1);
    EXPECT_EQ(turns(), 1);
    scene.world.frames(30);
    EXPECT_EQ(turns(), 1); // on its way and at rest face up: silent
    scene.call("FlipCard", [&] { scene.engine.callMethod(card(), "FlipCard"); });
    scene.world.frames(60);
    EXPECT_EQ(turns(), 2); // the turn back, once
    // The other card makes the third sound as it starts, and is put back from 60 degrees, in the
    // middle of its turn, where a sound for the way back would make four.
    card(1).startTurn();
    scene.world.frames(5);
    scene.call("RestoreDefault", [&] { scene.engine.callMethod(card(1), "RestoreDefault"); });
    scene.world.frames(5);
    EXPECT_EQ(turns(), 3); // put back at once: no sound of its own
}

TEST_F(CardFixture, FlipCardTurnsAFaceUpCardBackInFortyFiveFrames) {
    card().startTurn();
    scene.world.frames(15);
    scene.call("FlipCard", [&] { scene.engine.callMethod(card(), "FlipCard"); });
    for (int frame = 1; frame <= 45; ++frame) {
        scene.world.frames(1);
        SCOPED_TRACE("frame " + std::to_string(frame));
        EXPECT_FLOAT_EQ(card().angle(), 180.f - 4.f * frame);
        // Frame 22 stands at 180 - 88 = 92 degrees, still on the face's side; frame 23 at 88 shows
        // the back and takes clicks again.
        const bool faceShows = frame <= 22;
        EXPECT_EQ(button().image.picture, faceShows ? face : back);
        EXPECT_EQ(button().interactable, !faceShows);
        EXPECT_EQ(card().finishedFlipFlag(), frame == 45);
    }
    EXPECT_EQ(card().angle(), 0.f);
    EXPECT_TRUE(card().sideCFlag());
    scene.world.frames(3);
    EXPECT_EQ(card().angle(), 0.f);
}

TEST_F(CardFixture, FlipCardAtRestFaceDownTurnsToTheFace) {
    card().FlipCard();
    scene.world.frames(15);
    EXPECT_FLOAT_EQ(card().angle(), 180);
    EXPECT_TRUE(card().finishedFlipFlag());
}

TEST_F(CardFixture, FlipCardDuringTheTurnToTheFaceTurnsBackOnceAtRest) {
    card().startTurn();
    scene.world.frames(5);
    // The call is kept until the card reaches 180, ten frames on. The turn back then runs its full
    // 45 frames: one to 176 and 44 more to 0.
    card().FlipCard();
    EXPECT_FLOAT_EQ(card().angle(), 60); // nothing changes at once
    scene.world.frames(10);
    EXPECT_FLOAT_EQ(card().angle(), 180);
    EXPECT_FALSE(card().finishedFlipFlag()); // the remembered turn back is under way
    EXPECT_EQ(button().image.picture, face);
    scene.world.frames(1);
    EXPECT_FLOAT_EQ(card().angle(), 176);
    scene.world.frames(44);
    EXPECT_EQ(card().angle(), 0.f);
    EXPECT_TRUE(card().finishedFlipFlag());
    EXPECT_TRUE(button().interactable);
    scene.world.frames(30);
    EXPECT_EQ(card().angle(), 0.f); // once, not again
}

TEST_F(CardFixture, FlipCardWhileTurningBackChangesNothing) {
    card().startTurn();
    scene.world.frames(15);
    card().FlipCard();
    scene.world.frames(10);
    // The card is at 140 degrees here. The 10 frames done and the 35 to come make the 45 of a
    // single turn back, so the second call neither reverses it nor starts another.
    card().FlipCard();
    scene.world.frames(35);
    EXPECT_EQ(card().angle(), 0.f);
    EXPECT_TRUE(card().finishedFlipFlag());
    scene.world.frames(20);
    EXPECT_EQ(card().angle(), 0.f);
}

TEST_F(CardFixture, ClickInTheFirstFramesOfTheTurnArrivesAndDoesNothing) {
    scene.startGame("Level3"); // deals: MainScript now knows the board
    ASSERT_EQ(scene.main->board(), board);
    ASSERT_TRUE(scene.click(*board, 0));
    EXPECT_EQ(scene.main->firstCardOfPair(), &board->child(0));
    scene.world.frames(3);
    EXPECT_TRUE(button().interactable);
    // At 36 degrees the back still shows, so the button lets the click through and the game must
    // ignore it. Otherwise the card could be paired with itself or be turned back; it stays the
    // first of its pair and goes on to 180.
    EXPECT_TRUE(scene.click(*board, 0)); // delivered, and ignored
    EXPECT_EQ(scene.main->firstCardOfPair(), &board->child(0));
    EXPECT_FLOAT_EQ(card().angle(), 36);
    scene.world.frames(12);
    EXPECT_FLOAT_EQ(card().angle(), 180);
}

TEST_F(CardFixture, DelayedFlipDisablesAtOnceTurnsBackAtSevenTenthsAndEnablesLeavesNoMark) {
    card().startTurn();
    scene.world.frames(15);
    button().interactable = true; // as if something had enabled it
    scene.call("DelayedFlip", [&] { card().DelayedFlip(); });
    EXPECT_FALSE(button().interactable);
    // At 60 frames a second 0.7 s is 42 frames, so after 41 the card still rests. In the 42nd it
    // has already had its tick when FlipCard runs: the flag changes, the angle does not.
    scene.world.frames(41);
    EXPECT_FLOAT_EQ(card().angle(), 180);
    scene.world.frames(1); // 0.7 s: "FlipCard" runs after the tick of this frame
    EXPECT_FLOAT_EQ(card().angle(), 180);
    EXPECT_FALSE(card().finishedFlipFlag());
    scene.world.frames(18); // 1 s: "EnableButton" runs after the 18th frame of the turn back (108 degrees)
    EXPECT_FLOAT_EQ(card().angle(), 108);
    EXPECT_TRUE(button().interactable);
    scene.world.frames(1);
    EXPECT_FALSE(button().interactable); // the turn overrides it while the face shows
    // 18 + 1 + 26 = 45 frames since FlipCard: the early enabling has not shortened the turn.
    scene.world.frames(26);
    EXPECT_EQ(card().angle(), 0.f);
    EXPECT_TRUE(button().interactable);
}

// The grown-ups' longer waits: the turn back comes after the wait chosen, and
// the card opens to clicks again 0.3 s after that, as at 0.7 s.
TEST_F(CardFixture, DelayedFlipWaitsAsLongAsChosenAndEnablesTheSameGapAfter) {
    for (const double wait : {0.7, 1.5, 3.0}) {
        SCOPED_TRACE(wait);
        Settings chosen = scene.world.engine.settings();
        chosen.missSeconds = wait;
        scene.world.engine.changeSettings(chosen);
        card().RestoreDefault();
        card().startTurn();
        scene.world.frames(15);
        scene.call("DelayedFlip", [&] { card().DelayedFlip(); });
        // Gives 42, 90 and 180 frames. Rounding matters because 0.7 has no exact binary value, and
        // a plain cast would drop a frame from a product just below a whole number.
        const int waitFrames = static_cast<int>(std::lround(wait * Engine::framesPerSecond));
        scene.world.frames(waitFrames - 1);
        EXPECT_TRUE(card().finishedFlipFlag()) << "turned back early";
        scene.world.frames(1);
        EXPECT_FALSE(card().finishedFlipFlag()) << "the turn back is late";
        scene.world.frames(17);
        EXPECT_FALSE(button().interactable);
        scene.world.frames(1);
        EXPECT_TRUE(button().interactable) << "not opened 0.3 s after the turn back";
        // The turn back still needs 45 - 18 = 27 frames; 60 bring the card to rest before the next
        // wait is tried.
        scene.world.frames(60);
    }
}

TEST_F(CardFixture, RestoreDefaultLeavesThePictureAndPutsTheCardDown) {
    card().startTurn();
    scene.world.frames(15);
    // Tilts the other two axes as well, so the check below shows that the whole rotation is
    // cleared and not only the turn.
    board->child(0).rotation = {5, 180, 7};
    card().RestoreDefault();
    EXPECT_EQ(card().angle(), 0.f);
    EXPECT_TRUE(card().sideCFlag());
    EXPECT_TRUE(card().finishedFlipFlag());
    EXPECT_TRUE(button().interactable);
    EXPECT_EQ(board->child(0).rotation, (Vec3{0, 0, 0}));
    EXPECT_EQ(button().image.picture, face);
    scene.world.frames(5);
    EXPECT_EQ(card().angle(), 0.f);
}

TEST_F(CardFixture, SetDefaultCardOnAFaceUpCardShowsTheBackAndStaysFaceUp) {
    card().startTurn();
    scene.world.frames(15);
    const PictureRef otherBack = picture("other back");
    card().SetDefaultCard(otherBack);
    EXPECT_EQ(button().image.picture, otherBack);
    EXPECT_EQ(card().defaultCard, otherBack);
    EXPECT_FLOAT_EQ(card().angle(), 180);
    EXPECT_FALSE(button().interactable);
    EXPECT_TRUE(card().finishedFlipFlag());
}

TEST_F(CardFixture, CloseCardNowTurnsAFaceUpCardBackAndEnablesIt) {
    card().startTurn();
    scene.world.frames(15);
    card().CloseCardNow();
    // Read before a frame runs: the button opens with the call itself, while the card still lies
    // face up.
    EXPECT_TRUE(button().interactable);
    scene.world.frames(45);
    EXPECT_EQ(card().angle(), 0.f);
    EXPECT_TRUE(card().finishedFlipFlag());
}

TEST_F(CardFixture, CardsOfAnInactiveBoardDoNotTurn) {
    card().startTurn();
    scene.world.frames(2);
    board->SetActive(false);
    scene.world.frames(10);
    EXPECT_FLOAT_EQ(card().angle(), 24);
    board->SetActive(true);
    // The turn resumes from where it stopped: 24 + 13 * 12 = 180, with nothing made up for the ten
    // frames away.
    scene.world.frames(13);
    EXPECT_FLOAT_EQ(card().angle(), 180);
}

TEST_F(CardFixture, DelayedNamesReachTheCard) {
    // These methods are looked up by their text, so renaming one in the class alone still compiles
    // and only fails when the name is looked up.
    for (const char* name : {"SendInputMainScript", "FlipCard", "EnableButton", "DisableButton",
                             "CloseCardNow", "RestoreDefault", "DelayedFlip"})
        EXPECT_NE(scene.world.registry.find("CustomButton")->findMethod(name), nullptr) << name;
}

} // namespace
} // namespace pap::test
