#pragma once

#include "engine/Component.h"
#include "engine/Picture.h"
#include "platform/Sound.h"

namespace pap {

class UiButton;

// A card of a board: its face and back pictures, and its frame-by-frame turn.
// While the card turns, its angle alone decides which picture the button shows
// and whether the button can be clicked: from 90 degrees on the face, not
// clickable; below 90 the back, clickable.
class CustomButton : public Component {
public:
    // Angle steps per frame and the ends of a turn, in degrees.
    static constexpr float stepToFace = 12;
    static constexpr float stepBack = 4;
    static constexpr float faceUpAngle = 178; // a turn to the face ends at 178 or more
    static constexpr float faceDownAngle = 0;
    static constexpr float faceShowsFrom = 90;

    PictureRef assignedImg; // the face; the deal sets it
    PictureRef defaultCard; // the back; SetDefaultCard sets it
    Sound sfxTurn{"turn"};  // played as a turn begins, either way

    // The card's click: reports a card at rest to the game controller.
    void SendInputMainScript();
    void SetDefaultCard(PictureRef df);
    // Turns the card in the direction it is due to turn. A card that is turning to
    // its face remembers the call and turns back once it rests face up.
    void FlipCard();
    void DisableButton();
    void EnableButton();
    // How long a card of a failed pair stays up before it turns back: the game's
    // own 0.7 s, or longer as the grown-ups chose (the setting "missSeconds").
    static constexpr double flipBackDelay = 0.7;
    static double flipBackSeconds(const Engine& engine);
    // From the turn back to the card being clickable again, whatever the wait.
    static constexpr double enableAfterFlip = 0.3;
    // A card of a failed pair: not clickable now, turns back after the wait
    // (0.7 s), clickable 0.3 s later.
    void DelayedFlip();
    void CloseCardNow();
    // Face down at rest and clickable; the picture shown stays as it was. The
    // turn back and the unlock that a failed pair scheduled before are dropped,
    // so that they cannot turn or unlock a card of the next deal.
    void RestoreDefault();

    // Starts the turn in the direction the card is due to turn (the game
    // controller's clicks and hints turn cards this way).
    void startTurn() { finishedFlip = false; }

    void Update() override;

    // Read-only views for the console and tests.
    float angle() const { return angle_; }
    bool sideCFlag() const { return sideC; }
    bool finishedFlipFlag() const { return finishedFlip; }
    bool flipBackPending() const { return flipBackPending_; }
    // At rest with its back to the player: a card still to be found.
    bool restsFaceDown() const { return finishedFlip && sideC; }

private:
    void FlipRotateCard();
    void unlock();
    UiButton& button() const;
    void show(const PictureRef& picture) const;

    bool sideC = true;        // the next turn goes to the face
    bool finishedFlip = true; // at rest
    float angle_ = 0;
    bool flipBackPending_ = false;
    // The delayed "FlipCard" and "EnableButton" calls of DelayedFlip still to come,
    // and how many of the oldest of them a restore has made void.
    int flipsDue_ = 0;
    int enablesDue_ = 0;
    int flipsVoid_ = 0;
    int enablesVoid_ = 0;
};

} // namespace pap
