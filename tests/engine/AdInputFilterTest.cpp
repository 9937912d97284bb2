/*
 * Checks how advertising keeps input from the game, first on the filter alone and then through a
 * running engine. Ads feeds single frames to the filter and looks at what comes out; EngineWithAds
 * hands frames to the engine and counts the clicks that reach two buttons. Both load a banner and
 * an interstitial and let simulated time run past the load, so a test starts with the ads ready
 * and calls Show itself. The filter remembers presses from one frame to the next, so the order of
 * the frames within a test matters.
 */
#include "engine/AdInputFilter.h"

#include "engine/UiButton.h"
#include "platform/SimulatedAdClient.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace pap {
namespace {

// The close handler captures this, so an Ads has to stay where it was built and must not be
// copied.
struct Ads {
    Ads() {
        settings.adLoadSeconds = 1;
        banner->LoadAd({});
        interstitial->LoadAd({});
        interstitial->OnAdClosed([this](AdObject&, const AdEventArgs&) { ++closedEvents; });
        client.Update(5); // both have loaded
    }
    // Members are built in this order: the client is given the settings, the overlay the client,
    // and the filter both of them. Moving one above what it is built from would hand it an object
    // that does not exist yet.
    Settings settings;
    SimulatedAdClient client{settings, 3};
    std::shared_ptr<BannerView> banner = client.CreateBanner("b", AdSize::Banner, AdPosition::Bottom);
    std::shared_ptr<InterstitialAd> interstitial = client.CreateInterstitial("i");
    AdOverlay overlay{client};
    AdInputFilter input{client, overlay};
    FrameInput filter(const FrameInput& frame) { return input.filter(frame, landscapeCanvas); }
    bool bannerShown() const { return client.overlay().banner; }
    bool interstitialShown() const { return client.overlay().covering; }
    int closedEvents = 0;
};

// Press and release come in the same frame, so one filter call carries a whole click.
FrameInput tapAt(Vec2 p) {
    FrameInput f;
    f.pointer = p;
    f.mouseDown = f.mouseUp = true;
    return f;
}

TEST(AdInputFilter, APressOnTheBannerNeverReachesTheGame) {
    Ads ads;
    ASSERT_TRUE(ads.bannerShown());
    const Vec2 onBanner = AdOverlay::bannerRect().centre;
    FrameInput down;
    down.pointer = onBanner;
    down.mouseDown = down.mouseHeld = true;
    FrameInput f = ads.filter(down);
    EXPECT_FALSE(f.mouseDown || f.mouseHeld);
    // Dragged off the banner and let go: still the banner's press.
    FrameInput up;
    up.pointer = {640, 300};
    up.mouseUp = true;
    f = ads.filter(up);
    // The place of the release does not decide this: the tap below, at the same 640, 300, gets
    // through because it also began there.
    EXPECT_FALSE(f.mouseUp);
    // A tap above the banner goes through untouched.
    f = ads.filter(tapAt({640, 300}));
    EXPECT_TRUE(f.mouseDown && f.mouseUp);
}

TEST(AdInputFilter, TheInterstitialTakesAllInputAndClosesOnItsCloseControl) {
    Ads ads;
    ads.interstitial->Show();
    ASSERT_TRUE(ads.interstitialShown());
    // Pointer, touches and wheel are all busy in one frame, so that each of them has to be
    // emptied.
    FrameInput busy = tapAt({640, 400});
    busy.touches = {{{100, 100}, {1, 0}}, {{200, 100}, {-1, 0}}};
    busy.wheel = 1;
    FrameInput f = ads.filter(busy);
    EXPECT_FALSE(f.mouseDown || f.mouseUp);
    EXPECT_TRUE(f.touches.empty());
    EXPECT_EQ(f.wheel, 0);
    EXPECT_TRUE(ads.interstitialShown()); // a tap beside the control closes nothing

    // Pressed on the control but let go elsewhere: a child changing its mind.
    FrameInput down;
    down.pointer = AdOverlay::closeCentre();
    down.mouseDown = down.mouseHeld = true;
    ads.filter(down);
    FrameInput up;
    up.pointer = {640, 400};
    up.mouseUp = true;
    ads.filter(up);
    EXPECT_TRUE(ads.interstitialShown());

    // 30 off in both directions is about 42 from the centre and still has to hit the control.
    f = ads.filter(tapAt(AdOverlay::closeCentre() + Vec2{30, 30}));
    EXPECT_FALSE(f.mouseDown || f.mouseUp); // the closing tap is the overlay's too
    EXPECT_FALSE(ads.interstitialShown());
    // The closed event is counted after the client's update. Exactly one also shows that the press
    // let go elsewhere reported no closing.
    ads.client.Update(2);
    EXPECT_EQ(ads.closedEvents, 1);
}

TEST(AdInputFilter, AReleaseOfAPressBegunBeforeTheInterstitialDoesNotClickThroughIt) {
    Ads ads;
    FrameInput down;
    down.pointer = {640, 400};
    down.mouseDown = down.mouseHeld = true;
    // The game does get this press. Once the interstitial is up it gets neither the release nor a
    // held button, so the press ends without a click.
    EXPECT_TRUE(ads.filter(down).mouseDown);
    ads.interstitial->Show();
    FrameInput up;
    up.pointer = {640, 400};
    up.mouseUp = true;
    const FrameInput f = ads.filter(up);
    EXPECT_FALSE(f.mouseUp || f.mouseHeld);
}

TEST(AdInputFilter, TheBackKeyClosesTheInterstitialAndIsNotPassedOnUntilLetGo) {
    Ads ads;
    ads.interstitial->Show();
    FrameInput back;
    back.backHeld = true;
    EXPECT_FALSE(ads.filter(back).backHeld);
    EXPECT_FALSE(ads.interstitialShown());
    EXPECT_FALSE(ads.filter(back).backHeld); // still held: still the overlay's
    // This frame is needed for what the filter remembers: without the key being up in between, the
    // next line would still belong to the press that closed the interstitial.
    EXPECT_FALSE(ads.filter(FrameInput{}).backHeld);
    EXPECT_TRUE(ads.filter(back).backHeld); // a new press is the game's again
}

TEST(AdInputFilter, WhileTheInterstitialCoversNoKeyReachesTheGameAndAQuickBackPressClosesIt) {
    Ads ads;
    ads.interstitial->Show();
    FrameInput keys;
    keys.keysPressed.add(Key::Enter);
    keys.keysPressed.add(Key::Right);
    // Right is put in both sets, since emptying only the pressed keys would still let a held one
    // through.
    keys.keysHeld.add(Key::Right);
    const FrameInput f = ads.filter(keys);
    EXPECT_TRUE(f.keysPressed.empty() && f.keysHeld.empty());
    EXPECT_TRUE(ads.interstitialShown());

    // The back key pressed and let go within a frame, as the engine passes it on: held for the frame.
    FrameInput quick;
    quick.keysPressed.add(Key::Back);
    quick.backHeld = true;
    const FrameInput closed = ads.filter(quick);
    EXPECT_FALSE(ads.interstitialShown());
    // The back key travels twice, as backHeld and among the pressed keys, and both have to be
    // taken out.
    EXPECT_FALSE(closed.backHeld || closed.keysPressed.has(Key::Back));
}

// Only a press that begins while the interstitial covers may close it. This one began earlier, so
// it closes nothing, yet it is still kept from the game as long as the interstitial shows.
TEST(AdInputFilter, ABackKeyHeldWhenTheInterstitialAppearsDoesNotCloseIt) {
    Ads ads;
    FrameInput back;
    back.backHeld = true;
    EXPECT_TRUE(ads.filter(back).backHeld);
    ads.interstitial->Show();
    EXPECT_FALSE(ads.filter(back).backHeld);
    EXPECT_TRUE(ads.interstitialShown());
}

// The engine applies the overlay to every frame's input itself, whatever frontend feeds it.
struct EngineWithAds {
    EngineWithAds() {
        // The button fills the whole width from y 720 to 800, so a tap on the banner that slipped
        // through would raise clicks.
        SceneObject& button = world.engine.createRoot("Home", Space::Screen);
        button.localPosition = {640, 760, 0}; // under the banner strip, as a careless scene may have it
        button.size = {1280, 80};
        button.addComponent<UiButton>().addListener({}, [this] { ++clicks; });
        SceneObject& middle = world.engine.createRoot("Middle", Space::Screen);
        middle.localPosition = {640, 400, 0};
        middle.size = {400, 300};
        middle.addComponent<UiButton>().addListener({}, [this] { ++clicks; });
        banner->LoadAd({});
        interstitial->LoadAd({});
        interstitial->OnAdClosed([this](AdObject&, const AdEventArgs&) { ++closedEvents; });
        world.seconds(3); // both have loaded
    }
    // Static because it is called while world is being built, before the constructor's body could
    // set anything.
    static Settings quickAds() {
        Settings s;
        s.adLoadSeconds = 1;
        return s;
    }
    test::WorldWith<SimulatedAdClient> world{quickAds()};
    std::shared_ptr<BannerView> banner = world.ads.CreateBanner("b", AdSize::Banner, AdPosition::Bottom);
    std::shared_ptr<InterstitialAd> interstitial = world.ads.CreateInterstitial("i");
    int clicks = 0;
    int closedEvents = 0;
};

TEST(AdInputFilter, TheEngineKeepsTapsOffTheBannerAndOffEverythingBelowAnInterstitial) {
    EngineWithAds e;
    e.world.frames(1, tapAt(AdOverlay::bannerRect().centre));
    EXPECT_EQ(e.clicks, 0); // the banner's
    // Proves that the middle button works. Without this click, an unchanged count under the
    // interstitial would say nothing.
    e.world.frames(1, tapAt({640, 400}));
    EXPECT_EQ(e.clicks, 1);

    e.interstitial->Show();
    FrameInput busy = tapAt({640, 400});
    busy.wheel = 1;
    busy.touches = {{{100, 100}, {1, 0}}};
    e.world.frames(1, busy);
    EXPECT_EQ(e.clicks, 1);
    EXPECT_EQ(e.world.engine.input().wheel, 0);
    EXPECT_TRUE(e.world.engine.input().touches.empty());
    e.world.frames(1, tapAt(AdOverlay::closeCentre()));
    EXPECT_EQ(e.clicks, 1);
    EXPECT_FALSE(e.world.ads.showing());
    EXPECT_EQ(e.closedEvents, 1); // delivered in the same frame's advertising update
    // The same tap counts again, so the closing left no press behind in the filter.
    e.world.frames(1, tapAt({640, 400}));
    EXPECT_EQ(e.clicks, 2);
}

TEST(AdInputFilter, TheEnginesBackKeyClosesAnInterstitialAndTheGameNeverSeesIt) {
    EngineWithAds e;
    e.interstitial->Show();
    FrameInput back;
    back.backHeld = true;
    e.world.frames(1, back);
    EXPECT_FALSE(e.world.engine.input().backHeld);
    EXPECT_FALSE(e.world.ads.showing());
    EXPECT_EQ(e.closedEvents, 1);
    e.world.frames(3, back); // still held
    EXPECT_FALSE(e.world.engine.input().backHeld);
    // A frame without the key, which ends the closing press; the next back frame is then a new
    // one.
    e.world.frames(1);
    e.world.frames(1, back); // a new press is the game's
    EXPECT_TRUE(e.world.engine.input().backHeld);
}

} // namespace
} // namespace pap
