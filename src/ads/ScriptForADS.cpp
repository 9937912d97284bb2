/*
 * Runs the banner and the interstitial through the engine's ad client and brings up the win panel
 * after a won level. RequestInterstitial loads an advertisement ahead of time; ShwVideoAd later
 * either shows it, leaving the panel to onAdClosed, or raises the panel itself. Both ways end in
 * showWinPanel. The advertising setting is read afresh at each of these requests, so switching it
 * needs no restart.
 */
#include "ads/ScriptForADS.h"

#include "ads/WinPanelOwner.h"
#include "engine/Engine.h"
#include "platform/Log.h"

#include <stdexcept>

namespace pap {

void ScriptForADS::Start() {
    engine().ads().Initialize(engine().settings().adAppId);
    RequestBanner();
    main = &object().requireComponent<WinPanelOwner>();
}

bool ScriptForADS::advertising() const {
    return engine().settings().advertising;
}

void ScriptForADS::RequestBanner() {
    if (!advertising()) return;
    banner =
        engine().ads().CreateBanner(engine().settings().adBannerUnitId, AdSize::Banner, AdPosition::Bottom);
    banner->LoadAd(AdRequest{});
}

// Switching on twice keeps the banner already held. Switching off must also empty the pointer,
// since a later switch-on requests a banner only when none is held.
void ScriptForADS::AdvertisingChanged() {
    if (advertising()) {
        if (!banner) RequestBanner();
        return;
    }
    if (banner) banner->Destroy();
    banner.reset();
    interstitial.reset(); // never shown: the next win goes straight to the panel
}

void ScriptForADS::RequestInterstitial() {
    if (!advertising()) {
        interstitial.reset();
        return;
    }
    // Each request replaces the interstitial held before, loaded or not, so ShwVideoAd tests only
    // the newest one.
    interstitial = engine().ads().CreateInterstitial(engine().settings().adInterstitialUnitId);
    interstitial->LoadAd(AdRequest{});
    interstitial->OnAdClosed(guarded(&ScriptForADS::onAdClosed, "the interstitial's closing"));
}

void ScriptForADS::ShwVideoAd() {
    if (advertising() && interstitial && interstitial->IsLoaded()) {
        interstitial->Show();
        return;
    }
    // Nothing to show: never leave the player on an empty screen.
    showWinPanel();
}

void ScriptForADS::onAdClosed(AdObject&, const AdEventArgs&) {
    showWinPanel();
}

void ScriptForADS::showWinPanel() {
    // MainScript may start (and request its first interstitial) before this component does.
    if (!main) main = object().getComponent<WinPanelOwner>();
    if (!main) throw std::runtime_error("ScriptForADS on " + object().path() + ": no MainScript beside it");
    SceneObject* panel = main->winPanel();
    if (!panel) throw std::runtime_error("MainScript: the field winGameEffect is not set");
    panel->SetActive(true);
}

void ScriptForADS::ShowRewarded() {
    engine().log().debug("show rewarded clicked");
    if (rewardBasedVideo && rewardBasedVideo->IsLoaded()) rewardBasedVideo->Show();
}

void ScriptForADS::RequestRewardBasedVideo() {
    if (!rewardBasedVideo) return;
    rewardBasedVideo->LoadAd(AdRequest{}, engine().settings().adRewardedUnitId);
}

void ScriptForADS::HandleRewardBasedVideoFailedToLoad(AdObject&, const AdEventArgs&) {
    RequestRewardBasedVideo();
    if (!noRewardedPanel) throw std::runtime_error("ScriptForADS: the field noRewardedPanel is not set");
    noRewardedPanel->SetActive(true);
}

void ScriptForADS::HandleRewardBasedVideoClosed(AdObject&, const AdEventArgs&) {
    RequestRewardBasedVideo();
}

void ScriptForADS::HandleRewardBasedVideoRewarded(AdObject&, const AdEventArgs&) {
    if (!RewardedPanel) throw std::runtime_error("ScriptForADS: the field RewardedPanel is not set");
    RewardedPanel->SetActive(true);
}

// The returned handler may outlive this component, so it holds the owner's id and looks the object
// up again; self is at first only compared, and is dereferenced once the lookup has found that
// same component. The text in what is kept as a bare pointer, so it must outlive the handler, as a
// string literal does.
AdEventHandler ScriptForADS::guarded(void (ScriptForADS::*handler)(AdObject&, const AdEventArgs&),
                                     const char* what) {
    Engine* eng = &engine();
    const ObjectId owner = object().id();
    ScriptForADS* self = this;
    return [eng, owner, self, handler, what](AdObject& sender, const AdEventArgs& args) {
        const SceneObject* o = eng->objectById(owner);
        if (!o || o->getComponent<ScriptForADS>() != self) return; // the scene has gone since
        eng->event(std::string("ScriptForADS: ") + what, [&] { (self->*handler)(sender, args); });
    };
}

} // namespace pap
