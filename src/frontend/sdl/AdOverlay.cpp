#include "frontend/sdl/AdOverlay.h"

#include "platform/SimulatedAdClient.h"

namespace pap {

namespace {

constexpr float bannerHeight = 72;

} // namespace

bool AdOverlay::bannerShown() const {
    return ads_.bannerLoaded();
}

bool AdOverlay::interstitialShown() const {
    return ads_.showing();
}

Engine::Rect AdOverlay::bannerRect() {
    const Vec2 canvas = Engine::canvasSize;
    return {{canvas.x / 2, canvas.y - bannerHeight / 2}, {canvas.x, bannerHeight}};
}

bool AdOverlay::onClose(Vec2 p) {
    const Vec2 d = p - closeCentre();
    return d.length() <= closeRadius() + 8; // a little larger than drawn: small fingers miss
}

FrameInput AdOverlay::filter(const FrameInput& input) {
    const bool covering = interstitialShown();
    FrameInput out = input;

    if (input.mouseDown) {
        pressTaken_ = covering || (bannerShown() && bannerRect().contains(input.pointer));
        pressOnClose_ = covering && onClose(input.pointer);
    }
    if (pressTaken_ || covering) {
        // The game sees neither this press nor a release of one it saw begin:
        // a click must not go through the advertisement.
        out.mouseDown = out.mouseHeld = out.mouseUp = false;
        if (input.mouseUp) {
            if (pressTaken_ && pressOnClose_ && covering && onClose(input.pointer)) ads_.closeShowing();
            pressTaken_ = pressOnClose_ = false;
        }
    }
    if (covering) {
        out.touches.clear();
        out.wheel = 0;
    }

    // The back key closes the advertisement, as on a phone, and stays the
    // overlay's until it is let go.
    const bool backPressed = input.backHeld && !backWasHeld_;
    backWasHeld_ = input.backHeld;
    if (covering && backPressed) {
        ads_.closeShowing();
        backTaken_ = true;
    }
    if (!input.backHeld) backTaken_ = false;
    if (backTaken_ || covering) out.backHeld = false;
    return out;
}

} // namespace pap
