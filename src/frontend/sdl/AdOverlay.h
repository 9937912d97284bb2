#pragma once

#include "platform/Engine.h"
#include "platform/Input.h"

namespace pap {

class SimulatedAdClient;

// The simulated advertising network on screen: the banner strip at the bottom
// of the canvas, and the interstitial that covers the whole window with a large
// close control. It stands in front of the game for input too: what lands on
// it never reaches the game.
class AdOverlay {
public:
    explicit AdOverlay(SimulatedAdClient& ads) : ads_(ads) {}

    bool bannerShown() const;
    bool interstitialShown() const;

    // The input the game gets for this frame: a press that lands on the banner
    // or on the interstitial, and all else while the interstitial shows, are
    // taken out. A press and release on the close control, or the back key,
    // dismiss the interstitial.
    FrameInput filter(const FrameInput& input);

    // Where the overlay's parts lie, in canvas pixels.
    static Engine::Rect bannerRect();
    static Vec2 closeCentre() { return {Engine::canvasSize.x - 80, 80}; }
    static float closeRadius() { return 52; }
    static bool onClose(Vec2 canvasPoint);

private:
    SimulatedAdClient& ads_;
    bool pressTaken_ = false;   // the press now held began on the overlay
    bool pressOnClose_ = false; // ... on the close control
    bool backTaken_ = false;    // the back key now held closed an advertisement
    bool backWasHeld_ = false;
};

} // namespace pap
