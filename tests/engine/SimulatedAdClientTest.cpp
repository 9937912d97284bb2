/*
 * Drives the simulated ad network by hand: a test makes a client with a fill rate and a load time,
 * asks it for an ad, calls LoadAd and moves the clock with Update, which takes the time in seconds
 * and not a step. Loads complete and events arrive inside Update, so a state is checked before and
 * after the call that should change it. Show and closeShowing act at once, but the closed event
 * waits for the next Update. The last test leaves the clock to the engine's frames.
 */
#include "platform/SimulatedAdClient.h"

#include "support/SimulatedWorld.h"

#include <gtest/gtest.h>

namespace pap::test {
namespace {

TEST(SimulatedAdClient, AnInterstitialLoadsAfterTheLoadTime) {
    SimulatedAdClient client(adSettings(1.0, 2.0), 1);
    client.Update(10.0);
    auto ad = client.CreateInterstitial("unit");
    EXPECT_EQ(client.interstitialsRequested(), 1);
    // The load time counts from the clock at the request: 10 + 2 = 12, so 11.9 is too early and
    // 12.0 itself is enough.
    ad->LoadAd({});
    client.Update(11.9);
    EXPECT_FALSE(ad->IsLoaded());
    EXPECT_FALSE(client.latestLoaded());
    client.Update(12.0);
    EXPECT_TRUE(ad->IsLoaded());
    EXPECT_TRUE(client.latestLoaded());
}

// A frontend that rests while nothing moves wakes when the network changes something by itself.
TEST(SimulatedAdClient, ItTellsWhenItNextChangesSomethingByItself) {
    SimulatedAdClient client(adSettings(1.0, 2.0), 1);
    client.Update(10.0);
    EXPECT_EQ(client.nextChangeAt(), std::nullopt) << "nothing under way";
    auto banner = client.CreateBanner("unit", AdSize::Banner, AdPosition::Bottom);
    auto ad = client.CreateInterstitial("unit");
    banner->LoadAd({});
    client.Update(11.0);
    // Asked for at 11, this ad is due at 13; the banner asked for at 10 is due at 12, and the
    // client names the earlier time.
    ad->LoadAd({});
    EXPECT_EQ(client.nextChangeAt(), 12.0) << "the banner's load completes first";
    client.Update(12.0);
    EXPECT_EQ(client.nextChangeAt(), 13.0);
    client.Update(13.0);
    EXPECT_EQ(client.nextChangeAt(), std::nullopt);
    ad->Show();
    EXPECT_TRUE(client.closeShowing());
    EXPECT_EQ(client.nextChangeAt(), 13.0) << "its closed event waits for the next update";
}

TEST(SimulatedAdClient, EachRequestIsIndependentAndLatestMeansTheLastCreated) {
    SimulatedAdClient client(adSettings(1.0, 1.0), 1);
    auto first = client.CreateInterstitial("unit");
    first->LoadAd({});
    client.Update(1.0);
    auto second = client.CreateInterstitial("unit");
    EXPECT_TRUE(first->IsLoaded());
    EXPECT_FALSE(second->IsLoaded());
    EXPECT_FALSE(client.latestLoaded());
    EXPECT_EQ(client.interstitialsRequested(), 2);
}

TEST(SimulatedAdClient, ShowingAndClosingDeliversTheClosedEventFromTheNextUpdate) {
    SimulatedAdClient client(adSettings(1.0, 0.5), 1);
    auto ad = client.CreateInterstitial("unit");
    int closed = 0;
    AdObject* sender = nullptr;
    ad->OnAdClosed([&](AdObject& s, const AdEventArgs&) {
        ++closed;
        sender = &s;
    });
    EXPECT_FALSE(client.closeShowing());
    ad->Show(); // not loaded: nothing shows
    EXPECT_FALSE(client.showing());
    ad->LoadAd({});
    client.Update(0.5);
    ad->Show();
    EXPECT_TRUE(client.showing());
    EXPECT_FALSE(ad->IsLoaded()); // shown once
    // An Update while the ad is up brings no closed event: that takes closeShowing and then one
    // more Update, and a further Update does not repeat it.
    client.Update(0.6);
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(client.closeShowing());
    EXPECT_FALSE(client.showing());
    EXPECT_EQ(closed, 0);
    client.Update(0.7);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(sender, ad.get());
    client.Update(0.8);
    EXPECT_EQ(closed, 1);
    ad->Show();
    EXPECT_FALSE(client.showing());
}

TEST(SimulatedAdClient, TheFillRateDecidesWithItsOwnSeededGenerator) {
    const auto fills = [](double rate, std::uint32_t seed) {
        SimulatedAdClient client(adSettings(rate, 0.1), seed);
        std::vector<bool> out;
        // One client serves all 400 requests, so its generator moves on from one to the next; each
        // call of fills makes a new client that starts from the seed again.
        for (int i = 0; i < 400; ++i) {
            auto ad = client.CreateInterstitial("unit");
            ad->LoadAd({});
            client.Update(0.1 * (i + 1));
            out.push_back(ad->IsLoaded());
        }
        return out;
    };
    const auto count = [](const std::vector<bool>& v) { return std::count(v.begin(), v.end(), true); };
    EXPECT_EQ(count(fills(1.0, 3)), 400);
    EXPECT_EQ(count(fills(0.0, 3)), 0);
    const auto half = fills(0.5, 3);
    // Half of 400 is 200, with a standard deviation of sqrt(400 * 0.5 * 0.5) = 10, so the bounds
    // lie five deviations out. The fixed seed gives the same count in each run.
    EXPECT_GT(count(half), 150);
    EXPECT_LT(count(half), 250);
    EXPECT_EQ(half, fills(0.5, 3));
    EXPECT_NE(half, fills(0.5, 4));
}

// The network fills an interstitial at most once in adMinutesBetween: one that
// loads meanwhile does not report loaded and cannot be shown.
TEST(SimulatedAdClient, AnInterstitialIsShownAtMostOnceInTheMinutesSet) {
    Settings settings = adSettings(1.0, 1.0);
    settings.adMinutesBetween = 5;
    SimulatedAdClient client(settings, 1);
    const auto loadedAt = [&](double now) {
        auto ad = client.CreateInterstitial("unit");
        ad->LoadAd({});
        client.Update(now);
        // The second step gives the load its one second even where the clock already stood at now:
        // at 0 the ad is asked for at 0, and only Update(1) completes it.
        client.Update(now + 1);
        return ad;
    };
    struct Case {
        double at;
        bool shown;
    };
    // Five minutes are 300 s, and each ad is shown at its time plus 1. The first shows at 1; those
    // at 61 and 300 come 60 s and 299 s later, too soon. The one at 302 comes 301 s later and
    // shows, which starts the wait again, so the one at 303 does not.
    const Case cases[] = {{0, true}, {60, false}, {299, false}, {301, true}, {302, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        auto ad = loadedAt(c.at);
        EXPECT_EQ(ad->IsLoaded(), c.shown);
        ad->Show();
        EXPECT_EQ(client.showing(), c.shown);
        if (client.showing()) client.closeShowing();
    }
    EXPECT_EQ(client.interstitialsShown(), 2);
}

TEST(SimulatedAdClient, ARequestThatDoesNotSayThePlayerIsAChildIsCountedAndNeverFilled) {
    SimulatedAdClient client(adSettings(1.0, 0.0), 1);
    auto told = client.CreateInterstitial("unit");
    told->LoadAd({});
    auto hidden = client.CreateInterstitial("unit");
    // With a fill rate of 1 and no load time, only the flag can keep this ad from loading. The
    // default request above counts as child-directed.
    hidden->LoadAd(AdRequest{.childDirected = false});
    client.Update(0.1);
    EXPECT_TRUE(told->IsLoaded());
    EXPECT_FALSE(hidden->IsLoaded());
    EXPECT_EQ(client.requests(), 2);
    EXPECT_EQ(client.requestsNotChildDirected(), 1);
}

TEST(SimulatedAdClient, ADestroyedBannerLeavesTheScreen) {
    SimulatedAdClient client(adSettings(1.0, 0.0), 1);
    auto banner = client.CreateBanner("b", AdSize::Banner, AdPosition::Bottom);
    banner->LoadAd({});
    client.Update(0.1);
    ASSERT_TRUE(client.overlay().banner);
    banner->Destroy();
    EXPECT_FALSE(client.bannerLoaded());
    EXPECT_FALSE(client.overlay().banner);
}

TEST(SimulatedAdClient, TheBannerLoadsAtTheBottom) {
    SimulatedAdClient client(adSettings(1.0, 2.0), 1);
    client.Initialize("app");
    EXPECT_TRUE(client.initialized());
    auto banner = client.CreateBanner("banner", AdSize::Banner, AdPosition::Bottom);
    EXPECT_FALSE(client.bannerLoaded());
    banner->LoadAd({});
    client.Update(1.0);
    EXPECT_FALSE(client.bannerLoaded());
    client.Update(2.0);
    EXPECT_TRUE(client.bannerLoaded());
}

TEST(SimulatedAdClient, ARewardedVideoThatFailsToLoadSaysSo) {
    SimulatedAdClient client(adSettings(0.0, 1.0), 1);
    auto video = client.RewardBasedVideo();
    EXPECT_EQ(video, client.RewardBasedVideo());
    int failed = 0;
    video->OnAdFailedToLoad([&](AdObject&, const AdEventArgs&) { ++failed; });
    video->LoadAd({}, "rewarded");
    client.Update(0.5);
    EXPECT_EQ(failed, 0);
    client.Update(1.0);
    EXPECT_EQ(failed, 1);
    EXPECT_FALSE(video->IsLoaded());
}

TEST(SimulatedAdClient, ARewardedVideoShownAndClosedRewardsThenCloses) {
    SimulatedAdClient client(adSettings(1.0, 1.0), 1);
    auto video = client.RewardBasedVideo();
    std::vector<std::string> events;
    video->OnAdRewarded([&](AdObject&, const AdEventArgs& a) {
        events.push_back("rewarded " + std::to_string(a.rewardAmount));
    });
    video->OnAdClosed([&](AdObject&, const AdEventArgs&) { events.push_back("closed"); });
    video->LoadAd({}, "rewarded");
    client.Update(1.0);
    video->Show();
    ASSERT_TRUE(client.closeShowing());
    client.Update(1.1);
    // One Update delivers both events, the reward first. std::to_string writes a floating-point
    // amount with six decimals.
    EXPECT_EQ(events, (std::vector<std::string>{"rewarded 1.000000", "closed"}));
}

TEST(SimulatedAdClient, TheEngineDrivesItEveryFrame) {
    SimulatedWorld<100, 10> world;
    auto ad = world.ads.CreateInterstitial("unit");
    world.frames(1);
    ad->LoadAd({});
    // The load takes 60 frames from the request, one second of engine time. Nothing here calls
    // Update, so the frames must carry the clock to the client.
    world.frames(59);
    EXPECT_FALSE(ad->IsLoaded());
    world.frames(1);
    EXPECT_TRUE(ad->IsLoaded());
}

} // namespace
} // namespace pap::test
