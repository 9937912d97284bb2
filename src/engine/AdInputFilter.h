#pragma once

#include "engine/Input.h"
#include "platform/AdClient.h"

namespace pap {

// The advertising overlay stands in front of the game for input too: the engine
// passes each frame's input through this before anything of the game sees it.
// A press that lands on the banner, and everything while an interstitial covers
// the screen, never reaches the game; a press and release on the close control,
// or the back key, dismiss the interstitial instead of acting below it.
class AdInputFilter {
public:
    explicit AdInputFilter(AdClient& ads) : ads_(ads) {}

    // The input the game gets for this frame.
    FrameInput filter(const FrameInput& input);

private:
    AdClient& ads_;
    bool pressTaken_ = false;   // the press now held began on the overlay
    bool pressOnClose_ = false; // ... on the close control
    bool backTaken_ = false;    // the back key now held closed an advertisement
    bool backWasHeld_ = false;
};

} // namespace pap
