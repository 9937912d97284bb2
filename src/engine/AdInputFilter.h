#pragma once

#include "engine/AdOverlay.h"
#include "engine/InputLayer.h"
#include "platform/AdClient.h"

namespace pap {

// The advertising overlay stands in front of the game for input too: a press
// that lands on what the overlay covers (the banner, or everything while an
// interstitial covers the screen) never reaches the game; a press and release
// on the close control, or the back key, dismiss the interstitial instead of
// acting below it.
class AdInputFilter : public InputLayer {
public:
    AdInputFilter(AdClient& ads, const AdOverlay& overlay) : ads_(ads), overlay_(overlay) {}

    // The input the game gets for this frame.
    FrameInput filter(const FrameInput& input, Vec2 canvas) override;

private:
    AdClient& ads_;
    const AdOverlay& overlay_;
    bool pressTaken_ = false;   // the press now held began on the overlay
    bool pressOnClose_ = false; // ... on the close control
    bool backTaken_ = false;    // the back key now held closed an advertisement
    bool backWasHeld_ = false;
};

} // namespace pap
