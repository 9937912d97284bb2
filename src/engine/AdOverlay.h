#pragma once

#include "engine/CanvasShape.h"
#include "engine/OverlayLayer.h"
#include "engine/Picture.h"
#include "platform/AdClient.h"

namespace pap {

// The advertising network's overlay above the game: what the network shows now
// (AdClient::overlay), drawn as the game's make-believe advertisements. The
// banner is a strip along the bottom of the canvas; the interstitial covers the
// whole window, with a large close control high up on the right.
class AdOverlay : public OverlayLayer {
public:
    explicit AdOverlay(const AdClient& ads);

    OverlayCover covers(Vec2 canvas) const override;
    void draw(DrawList& list, Vec2 canvas) const override;
    // Whether a canvas point lies on the close control of the covering advertisement.
    bool onCloseControl(Vec2 canvasPoint, Vec2 canvas) const;

    // Where the overlay's parts lie on a canvas of that size, in its pixels.
    static ScreenRect bannerRect(Vec2 canvas = landscapeCanvas);
    static Vec2 closeCentre(Vec2 canvas = landscapeCanvas);
    static float closeRadius() { return 52; }

private:
    void drawBanner(DrawList& list, Vec2 canvas) const;
    void drawInterstitial(DrawList& list, Vec2 canvas) const;

    const AdClient& ads_;
    // The make-believe advertisements' pictures.
    PictureRef bannerPicture_;
    PictureRef interstitialPicture_;
};

} // namespace pap
