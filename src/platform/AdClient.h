#pragma once

#include "platform/Math.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pap {

struct DrawList;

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

// What the network shows above the game at this moment, in canvas pixels.
struct AdOverlayState {
    std::optional<ScreenRect> banner; // a banner strip on screen
    bool covering = false;            // an interstitial covers the whole screen
};

// The advertising network as the game sees it. Events are delivered on the main
// thread, from Update, which the engine calls once a frame.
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

    // The canvas the overlay is drawn on, in its pixels; the engine tells it when it changes.
    virtual void setCanvasSize(Vec2) {}
    // The overlay above the game, which the engine keeps the game's input off.
    // A network that puts nothing on screen keeps these defaults.
    virtual AdOverlayState overlay() const { return {}; }
    // Whether a canvas point lies on the close control of the covering advertisement.
    virtual bool onCloseControl(Vec2) const { return false; }
    // The player dismissed the covering advertisement; false when none covers.
    // Its closed event is delivered from the next Update.
    virtual bool closeShowing() { return false; }
    // Appends what the overlay shows to a frame's draw list, above the scene.
    virtual void drawOverlay(DrawList&) const {}
};

} // namespace pap
