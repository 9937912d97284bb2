#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pap {

// An ad request: no keywords, no targeting, no test devices. The players are
// young children, so every request says so and a network serves it as such.
struct AdRequest {
    bool childDirected = true;
};

enum class AdSize { Banner };
enum class AdPosition { Bottom };

struct AdEventArgs {
    std::string message;
    double rewardAmount = 0;
};

// Whatever raised an advertising event.
class AdObject {
public:
    virtual ~AdObject() = default;
};

using AdEventHandler = std::function<void(AdObject& sender, const AdEventArgs& args)>;

class BannerView : public AdObject {
public:
    virtual void LoadAd(const AdRequest& request) = 0;
    // Takes the banner off the screen for good.
    virtual void Destroy() = 0;
};

class InterstitialAd : public AdObject {
public:
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
    // The handler runs on the main thread once the shown interstitial is dismissed.
    virtual void OnAdClosed(AdEventHandler handler) = 0;
};

class RewardBasedVideoAd : public AdObject {
public:
    virtual void LoadAd(const AdRequest& request, const std::string& unitId) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
    virtual void OnAdFailedToLoad(AdEventHandler handler) = 0;
    virtual void OnAdClosed(AdEventHandler handler) = 0;
    virtual void OnAdRewarded(AdEventHandler handler) = 0;
};

// What the network shows above the game at this moment. The engine's
// advertising layers place it on the canvas, draw it and keep the game's input off it.
struct AdOverlayState {
    bool banner = false;   // a banner strip on screen
    bool covering = false; // an interstitial covers the whole screen
};

// What the game has asked of the network and what it shows, for the console's
// state and the tests.
struct AdStatus {
    int interstitialsRequested = 0;
    // Every load asked for, banners and interstitials alike, and how many of them
    // did not say that the player is a child.
    int requests = 0;
    int requestsNotChildDirected = 0;
    int interstitialsShown = 0;
    bool latestLoaded = false; // the interstitial created last has loaded
    bool showing = false;      // an interstitial is on screen
    bool bannerLoaded = false;
};

// The advertising network as the game sees it, one of the platform's services.
// Events are delivered on the main thread, from Update, which the engine calls
// once a frame.
class AdClient {
public:
    virtual ~AdClient() = default;
    virtual void Initialize(const std::string& appId) = 0;
    virtual std::shared_ptr<BannerView> CreateBanner(const std::string& unitId, AdSize size,
                                                     AdPosition position) = 0;
    // A new interstitial, independent of earlier ones.
    virtual std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) = 0;
    virtual std::shared_ptr<RewardBasedVideoAd> RewardBasedVideo() = 0;
    // Advances loading and delivers due events; nowSeconds is the engine clock.
    virtual void Update(double nowSeconds) = 0;
    // When, on the engine clock, the network next changes something by itself (a
    // load that completes, an event to deliver); none while nothing is under way.
    // A frontend that rests while nothing moves wakes for it.
    virtual std::optional<double> nextChangeAt() const { return std::nullopt; }
    virtual AdStatus status() const = 0;

    // What is over the game now. A network that puts nothing on screen keeps this default.
    virtual AdOverlayState overlay() const { return {}; }
    // The player dismissed the covering advertisement; false when none covers.
    // Its closed event is delivered from the next Update.
    virtual bool closeShowing() { return false; }
};

} // namespace pap
