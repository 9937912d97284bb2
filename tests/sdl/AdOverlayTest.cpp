/*
 * Feeds made-up input frames through AdOverlay::filter and checks what is left for the game while
 * a banner or an interstitial is up. The overlay remembers presses from one frame to the next, so
 * the order of the filter calls is part of each test, and some calls are made only for that
 * memory. A press belongs to whoever received it first, until it is let go.
 */
#include "frontend/sdl/AdOverlay.h"

#include "platform/SimulatedAdClient.h"

#include <gtest/gtest.h>

namespace pap {
namespace {

// The overlay refers to the client, so it is declared after it and destroyed before it. The close
// handler captures this, so an Ads object must stay where it was built.
struct Ads {
    Ads() {
        settings.adLoadSeconds = 1;
        banner->LoadAd({});
        interstitial->LoadAd({});
        interstitial->OnAdClosed([this](AdObject&, const AdEventArgs&) { ++closedEvents; });
        client.Update(5); // both have loaded
    }
    Settings settings;
    SimulatedAdClient client{settings, 3};
    std::shared_ptr<BannerView> banner = client.CreateBanner("b", AdSize::Banner, AdPosition::Bottom);
    std::shared_ptr<InterstitialAd> interstitial = client.CreateInterstitial("i");
    AdOverlay overlay{client};
    int closedEvents = 0;
};

// Press and release fall in the same frame, as in a tap shorter than one frame.
FrameInput tapAt(Vec2 p) {
    FrameInput f;
    f.pointer = p;
    f.mouseDown = f.mouseUp = true;
    return f;
}

TEST(AdOverlay, APressOnTheBannerNeverReachesTheGame) {
    Ads ads;
    ASSERT_TRUE(ads.overlay.bannerShown());
    const Vec2 onBanner = AdOverlay::bannerRect().centre;
    FrameInput down;
    down.pointer = onBanner;
    down.mouseDown = down.mouseHeld = true;
    FrameInput f = ads.overlay.filter(down);
    EXPECT_FALSE(f.mouseDown || f.mouseHeld);
    // Dragged off the banner and let go: still the banner's press.
    FrameInput up;
    // The same point as the tap below that goes through, so it is where the press began, not where
    // it ends, that decides.
    up.pointer = {640, 300};
    up.mouseUp = true;
    f = ads.overlay.filter(up);
    EXPECT_FALSE(f.mouseUp);
    // A tap above the banner goes through untouched.
    f = ads.overlay.filter(tapAt({640, 300}));
    EXPECT_TRUE(f.mouseDown && f.mouseUp);
}

TEST(AdOverlay, TheInterstitialTakesAllInputAndClosesOnItsCloseControl) {
    Ads ads;
    ads.interstitial->Show();
    ASSERT_TRUE(ads.overlay.interstitialShown());
    FrameInput busy = tapAt({640, 400});
    // Two fingers and a wheel step along with the tap, to show that each kind of input is held
    // back.
    busy.touches = {{{100, 100}, {1, 0}}, {{200, 100}, {-1, 0}}};
    busy.wheel = 1;
    FrameInput f = ads.overlay.filter(busy);
    EXPECT_FALSE(f.mouseDown || f.mouseUp);
    EXPECT_TRUE(f.touches.empty());
    EXPECT_EQ(f.wheel, 0);
    EXPECT_TRUE(ads.overlay.interstitialShown()); // a tap beside the control closes nothing

    // Pressed on the control but let go elsewhere: a child changing its mind.
    FrameInput down;
    down.pointer = AdOverlay::closeCentre();
    down.mouseDown = down.mouseHeld = true;
    // The result is not needed; the call lets the overlay note where the press began.
    ads.overlay.filter(down);
    FrameInput up;
    up.pointer = {640, 400};
    up.mouseUp = true;
    ads.overlay.filter(up);
    EXPECT_TRUE(ads.overlay.interstitialShown());

    // About 42 units from the centre (30 each way), so the control must take a tap that is well
    // off its middle.
    f = ads.overlay.filter(tapAt(AdOverlay::closeCentre() + Vec2{30, 30}));
    EXPECT_FALSE(f.mouseDown || f.mouseUp); // the closing tap is the overlay's too
    EXPECT_FALSE(ads.overlay.interstitialShown());
    ads.client.Update(2);
    // Exactly one: the close is reported, and not twice.
    EXPECT_EQ(ads.closedEvents, 1);
}

TEST(AdOverlay, AReleaseOfAPressBegunBeforeTheInterstitialDoesNotClickThroughIt) {
    Ads ads;
    FrameInput down;
    down.pointer = {640, 400};
    down.mouseDown = down.mouseHeld = true;
    // The game has already received this press, yet its release must still be held back once the
    // interstitial covers the screen.
    EXPECT_TRUE(ads.overlay.filter(down).mouseDown);
    ads.interstitial->Show();
    FrameInput up;
    up.pointer = {640, 400};
    up.mouseUp = true;
    const FrameInput f = ads.overlay.filter(up);
    EXPECT_FALSE(f.mouseUp || f.mouseHeld);
}

TEST(AdOverlay, TheBackKeyClosesTheInterstitialAndIsNotPassedOnUntilLetGo) {
    Ads ads;
    ads.interstitial->Show();
    FrameInput back;
    back.backHeld = true;
    EXPECT_FALSE(ads.overlay.filter(back).backHeld);
    EXPECT_FALSE(ads.overlay.interstitialShown());
    EXPECT_FALSE(ads.overlay.filter(back).backHeld); // still held: still the overlay's
    // This frame without the key ends the overlay's hold on it; without it the next line would
    // still be the same press.
    EXPECT_FALSE(ads.overlay.filter(FrameInput{}).backHeld);
    EXPECT_TRUE(ads.overlay.filter(back).backHeld); // a new press is the game's again
}

TEST(AdOverlay, ABackKeyHeldWhenTheInterstitialAppearsDoesNotCloseIt) {
    Ads ads;
    FrameInput back;
    back.backHeld = true;
    EXPECT_TRUE(ads.overlay.filter(back).backHeld);
    ads.interstitial->Show();
    // The held key is hidden from the game from now on, but closing takes a press that begins
    // while the interstitial is up.
    EXPECT_FALSE(ads.overlay.filter(back).backHeld);
    EXPECT_TRUE(ads.overlay.interstitialShown());
}

} // namespace
} // namespace pap
