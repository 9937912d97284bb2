#pragma once

#include "engine/Component.h"
#include "platform/AdClient.h"

#include <memory>

namespace pap {

class WinPanelOwner;

// Places the game's advertisements: the banner at the bottom, an interstitial
// requested at scene start and at every level start and shown when the win
// splash is dismissed, and the win panel once it closes. With advertising
// switched off (the setting "advertising") nothing is requested nor shown, and
// the win panel follows the win splash at once.
class ScriptForADS : public Component {
public:
    SceneObject* noRewardedPanel = nullptr; // loading a rewarded video failed
    SceneObject* RewardedPanel = nullptr;   // the reward of a rewarded video was earned

    void Start() override;

    void RequestInterstitial();
    // Shows the interstitial if it has loaded; without one the win panel comes up
    // at once, as if the advertisement had closed.
    void ShwVideoAd();
    void onAdClosed(AdObject& sender, const AdEventArgs& args);

    // The grown-ups switched advertising on or off: the banner comes or goes.
    void AdvertisingChanged();

    void ShowRewarded();
    void HandleRewardBasedVideoFailedToLoad(AdObject& sender, const AdEventArgs& args);
    void HandleRewardBasedVideoClosed(AdObject& sender, const AdEventArgs& args);
    void HandleRewardBasedVideoRewarded(AdObject& sender, const AdEventArgs& args);

    // Read-only views for the console and tests.
    const std::shared_ptr<InterstitialAd>& currentInterstitial() const { return interstitial; }

private:
    void RequestBanner();
    void RequestRewardBasedVideo();
    void showWinPanel();
    // A handler that runs as its own event, and only while this component lives:
    // the advertising network may report after the scene was loaded again.
    AdEventHandler guarded(void (ScriptForADS::*handler)(AdObject&, const AdEventArgs&), const char* what);

    bool advertising() const;

    std::shared_ptr<BannerView> banner;
    std::shared_ptr<InterstitialAd> interstitial;
    std::shared_ptr<RewardBasedVideoAd> rewardBasedVideo; // never set up: the game offers no reward
    WinPanelOwner* main = nullptr;
};

} // namespace pap
