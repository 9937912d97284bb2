/*
 * Exercises the advertisement component inside a whole game scene: when interstitials are
 * requested and shown, and how closing one leads to the win panel. The first group sets an ad's
 * loaded flag and closes it by hand, so each step can be checked alone. The Simulated group lets
 * ads load as frames pass and closes them through the simulated network. Scenes are set up before
 * begin() where a field has to be changed, and calls into the components go through scene.call.
 */
#include "game/GameScene.h"
#include "support/SimulatedWorld.h"

#include <gtest/gtest.h>

namespace pap::test {
namespace {

TEST(ScriptForADS, SceneStartInitialisesShowsTheBannerAndRequestsAnInterstitial) {
    GameScene scene;
    scene.begin();
    const auto& ads = scene.world.ads;
    const Settings defaults;
    EXPECT_EQ(ads.initialized, std::vector<std::string>{defaults.adAppId});
    ASSERT_EQ(ads.banners.size(), 1u);
    EXPECT_EQ(ads.banners[0]->unitId, defaults.adBannerUnitId);
    EXPECT_EQ(ads.banners[0]->loads, 1);
    ASSERT_EQ(ads.interstitials.size(), 1u);
    EXPECT_EQ(ads.interstitials[0]->unitId, defaults.adInterstitialUnitId);
    EXPECT_EQ(ads.interstitials[0]->loads, 1);
    // One handler is attached by the time of the request, so a close can't go unheard or be
    // handled twice.
    EXPECT_EQ(ads.interstitials[0]->closed.size(), 1u);
    scene.world.frames(100);
    EXPECT_EQ(ads.banners.size(), 1u); // once per load of the scene
}

TEST(ScriptForADS, IdentifiersComeFromTheSettings) {
    BasicGameScene<SimulatedWorld<100, 20>> scene;
    scene.begin();
    EXPECT_EQ(scene.world.ads.appId(), "app-under-test");
    EXPECT_EQ(scene.world.ads.interstitialsRequested(), 1);
}

TEST(ScriptForADS, EveryRequestMakesANewInterstitialWithItsOwnClosedHandler) {
    GameScene scene;
    scene.begin();
    // begin() has already requested one interstitial, so this call makes the second.
    scene.call("request", [&] { scene.engine.callMethod(*scene.ads, "RequestInterstitial"); });
    const auto& list = scene.world.ads.interstitials;
    ASSERT_EQ(list.size(), 2u);
    EXPECT_NE(list[0], list[1]);
    // The newest request is the current one; the first object still exists but is no longer the
    // one to show.
    EXPECT_EQ(scene.ads->currentInterstitial(), list[1]);
    EXPECT_EQ(list[1]->loads, 1);
    EXPECT_EQ(list[1]->closed.size(), 1u);
}

TEST(ScriptForADS, ShowsOnlyALoadedInterstitialAndItsClosingBringsTheWinPanel) {
    GameScene scene;
    scene.begin();
    auto& ad = *scene.world.ads.interstitials.back();
    ad.loaded = true;
    scene.call("show", [&] { scene.ads->ShwVideoAd(); });
    EXPECT_EQ(ad.shows, 1);
    // While the ad is up the panel stays hidden; only close() below brings it.
    EXPECT_FALSE(scene.winPanel->activeSelf());
    ad.close();
    EXPECT_TRUE(scene.winPanel->activeSelf());
}

TEST(ScriptForADS, WithoutALoadedInterstitialTheWinPanelComesAtOnce) {
    GameScene scene;
    scene.begin();
    // Nothing has set loaded on the ad, so the same call skips the show and goes straight to the
    // panel.
    scene.call("show", [&] { scene.ads->ShwVideoAd(); });
    EXPECT_EQ(scene.world.ads.interstitials.back()->shows, 0);
    EXPECT_TRUE(scene.winPanel->activeSelf());
}

TEST(ScriptForADS, ShowRewardedOnlyLogsWhileNoRewardedVideoIsSetUp) {
    GameScene scene;
    scene.begin();
    scene.call("rewarded", [&] { scene.engine.callMethod(*scene.ads, "ShowRewarded"); });
    EXPECT_TRUE(scene.logged("show rewarded clicked"));
    EXPECT_EQ(scene.world.ads.rewarded, nullptr);
}

TEST(ScriptForADS, RewardedHandlersShowTheirPanels) {
    GameScene scene;
    SceneObject& failed = scene.engine.createRoot("NoReward");
    SceneObject& earned = scene.engine.createRoot("Reward");
    // Both panels start hidden, so each check below shows which handler opened which one.
    failed.SetActive(false);
    earned.SetActive(false);
    scene.ads->noRewardedPanel = &failed;
    scene.ads->RewardedPanel = &earned;
    scene.begin();
    AdObject sender;
    scene.ads->HandleRewardBasedVideoClosed(sender, {});
    // Closing the video alone opens no failure panel; that is left to the failed-to-load handler.
    EXPECT_FALSE(failed.activeSelf());
    scene.ads->HandleRewardBasedVideoFailedToLoad(sender, {});
    EXPECT_TRUE(failed.activeSelf());
    EXPECT_FALSE(earned.activeSelf());
    scene.ads->HandleRewardBasedVideoRewarded(sender, {});
    EXPECT_TRUE(earned.activeSelf());
}

TEST(ScriptForADS, AFailingClosedHandlerIsLoggedAsItsOwnEvent) {
    GameScene scene;
    // Left null so that the closing handler throws on its way to the win panel. The error must
    // stay inside the event and end up in the log, with the name of the event in front.
    scene.main->winGameEffect = nullptr;
    scene.begin();
    auto& ad = *scene.world.ads.interstitials.back();
    EXPECT_NO_THROW(ad.close());
    EXPECT_TRUE(scene.logged(
        "ScriptForADS: the interstitial's closing: MainScript: the field winGameEffect is not set"));
}

TEST(ScriptForADS, AClosedEventAfterTheSceneWentDoesNothing) {
    GameScene scene;
    scene.begin();
    // Copies the pointer instead of taking a reference into the list, as the ad is still needed
    // after the scene is replaced.
    auto ad = scene.world.ads.interstitials.back();
    scene.engine.setSceneFactory([](Engine& engine, int) { engine.createRoot("Fresh"); });
    scene.call("reload", [&] { scene.engine.loadScene(0); });
    // Discards what was logged up to here, so the last check sees only lines written by the late
    // close.
    scene.newLines();
    EXPECT_NO_THROW(ad->close());
    EXPECT_TRUE(scene.newLines().empty());
}

// With the shipped network: the advertisement of the level played is the one
// shown, it loads in its time, and only the shown one's closing opens the panel.
TEST(ScriptForADSSimulated, TheLaterOfTwoRequestsIsShownAndItsClosingBringsThePanel) {
    BasicGameScene<SimulatedWorld<100, 20>> scene;
    scene.begin();
    SceneObject& board = scene.addBoard(3, 2);
    scene.startGame("Level3");
    scene.world.frames(30);
    scene.startGame("Level3");
    // One request from the scene's start and one from each startGame make three.
    EXPECT_EQ(scene.world.ads.interstitialsRequested(), 3);
    scene.hint();
    scene.world.frames(60);
    // The level has to be won, with the board gone and the splash up, before passCongrats is
    // called.
    ASSERT_FALSE(board.activeSelf());
    ASSERT_TRUE(scene.winSplash->activeSelf());
    scene.world.frames(60); // the latest request has loaded by now
    ASSERT_TRUE(scene.world.ads.latestLoaded());
    scene.call("passCongrats", [&] { scene.main->passCongrats(); });
    EXPECT_TRUE(scene.world.ads.showing());
    EXPECT_FALSE(scene.winPanel->activeSelf());
    // Time passing doesn't open the panel while the ad is still showing.
    scene.world.frames(30);
    EXPECT_FALSE(scene.winPanel->activeSelf());
    ASSERT_TRUE(scene.world.ads.closeShowing());
    EXPECT_FALSE(scene.winPanel->activeSelf()); // delivered on the main thread's next frame
    scene.world.frames(1);
    EXPECT_TRUE(scene.winPanel->activeSelf());
}

TEST(ScriptForADSSimulated, ALevelWonBeforeItsAdvertisementLoadedShowsNone) {
    // The second argument is 50 here and 20 in the test above; with it the request is still
    // loading 80 frames after the hint.
    BasicGameScene<SimulatedWorld<100, 50>> scene;
    scene.begin();
    scene.addBoard(3, 2);
    scene.startGame("Level3");
    scene.hint();
    scene.world.frames(80);
    ASSERT_FALSE(scene.world.ads.latestLoaded());
    scene.call("passCongrats", [&] { scene.main->passCongrats(); });
    EXPECT_FALSE(scene.world.ads.showing());
    // With no ad to close, the panel has to open within the passCongrats call itself, without a
    // further frame.
    EXPECT_TRUE(scene.winPanel->activeSelf());
}

} // namespace
} // namespace pap::test
