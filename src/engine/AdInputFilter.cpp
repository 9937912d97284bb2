#include "engine/AdInputFilter.h"

namespace pap {

FrameInput AdInputFilter::filter(const FrameInput& input, Vec2 canvas) {
    const OverlayCover cover = overlay_.covers(canvas);
    const bool covering = cover.whole;
    FrameInput out = input;

    if (input.mouseDown) {
        const Vec2 pressed = input.pressedAt.value_or(input.pointer);
        pressTaken_ = cover.covers(pressed);
        pressOnClose_ = covering && overlay_.onCloseControl(pressed, canvas);
    }
    if (pressTaken_ || covering) {
        // The game sees neither this press nor a release of one it saw begin:
        // a click must not go through the advertisement.
        out.mouseDown = out.mouseHeld = out.mouseUp = false;
        out.pressedAt.reset();
        if (input.mouseUp) {
            if (pressTaken_ && pressOnClose_ && covering && overlay_.onCloseControl(input.pointer, canvas))
                ads_.closeShowing();
            pressTaken_ = pressOnClose_ = false;
        }
    }
    if (covering) {
        out.touches.clear();
        out.wheel = 0;
        out.keysPressed = out.keysHeld = {}; // no focus moves or presses behind it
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
    if (backTaken_ || covering) {
        out.backHeld = false;
        out.keysPressed.remove(Key::Back);
        out.keysHeld.remove(Key::Back);
    }
    return out;
}

} // namespace pap
