#include "game/CustomButton.h"

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/UiButton.h"
#include "game/MainScript.h"

namespace pap {

UiButton& CustomButton::button() const {
    return object().requireComponent<UiButton>();
}

void CustomButton::show(const PictureRef& picture) const {
    button().image.picture = picture;
}

void CustomButton::SendInputMainScript() {
    if (!finishedFlip) return; // a turning card ignores clicks
    engine().requireMainCamera().object().requireComponent<MainScript>().InputReciving(object());
}

void CustomButton::SetDefaultCard(PictureRef df) {
    defaultCard = std::move(df);
    show(defaultCard);
}

namespace {

// Takes a delayed call off the count of those due; true when a restore made it void.
bool takeDueCall(bool delayed, int& due, int& voided) {
    if (!delayed || due == 0) return false;
    --due;
    if (voided == 0) return false;
    --voided;
    return true;
}

} // namespace

void CustomButton::FlipCard() {
    if (takeDueCall(engine().inDelayedCall(*this, "FlipCard"), flipsDue_, flipsVoid_)) return;
    if (finishedFlip) {
        finishedFlip = false;
        return;
    }
    // Still on its way to the face: the call would be lost, and a card of a
    // failed pair would stay face up for good. Turn back once at rest instead.
    if (sideC) flipBackPending_ = true;
}

void CustomButton::DisableButton() {
    button().interactable = false;
}

void CustomButton::EnableButton() {
    if (takeDueCall(engine().inDelayedCall(*this, "EnableButton"), enablesDue_, enablesVoid_)) return;
    unlock();
}

void CustomButton::unlock() {
    button().interactable = true;
}

double CustomButton::flipBackSeconds(const Engine& engine) {
    return engine.settings().missSeconds;
}

void CustomButton::DelayedFlip() {
    DisableButton();
    const double wait = flipBackSeconds(engine());
    Invoke("FlipCard", wait);
    Invoke("EnableButton", wait + enableAfterFlip);
    ++flipsDue_;
    ++enablesDue_;
}

void CustomButton::CloseCardNow() {
    finishedFlip = false;
    unlock();
}

void CustomButton::RestoreDefault() {
    flipsVoid_ = flipsDue_;
    enablesVoid_ = enablesDue_;
    sideC = true;
    finishedFlip = true;
    flipBackPending_ = false;
    unlock();
    angle_ = 0;
    object().rotation = {};
}

void CustomButton::Update() {
    if (!finishedFlip) FlipRotateCard();
}

void CustomButton::FlipRotateCard() {
    // The first step away from either end: the player hears the card move.
    if (angle_ <= faceDownAngle || angle_ >= faceUpAngle) engine().audio().play(sfxTurn);
    angle_ += sideC ? stepToFace : -stepBack;
    object().rotation.y = angle_;

    if (angle_ >= faceUpAngle) {
        if (sideC) finishedFlip = true;
        sideC = false;
        if (flipBackPending_) {
            flipBackPending_ = false;
            finishedFlip = false; // the remembered turn back begins next frame
        }
    }
    if (angle_ <= faceDownAngle) {
        if (!sideC) finishedFlip = true;
        sideC = true;
    }

    UiButton& b = button();
    const bool faceShows = angle_ >= faceShowsFrom;
    b.image.picture = faceShows ? assignedImg : defaultCard;
    b.interactable = !faceShows;
}

} // namespace pap
