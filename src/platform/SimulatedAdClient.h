#pragma once

#include "platform/AdClient.h"
#include "platform/Settings.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace pap {

// The advertising network the game ships with: it runs on the main thread and
// fills its slots itself. A load succeeds adLoadSeconds after it began, with the
// chance adFillRate, drawn from its own seeded generator; the banner is a strip
// at the bottom; a shown interstitial covers the screen until closeShowing, and
// its closed event is delivered from the next Update. The client must outlive
// the advertisement objects it hands out. An interstitial is shown at most once
// in adMinutesBetween: until then none reports that it is loaded. Every request
// is counted, and those that do not say the player is a child are refused.
// Both platforms make it, each with the session's settings and seed; the
// engine's advertising layers (AdOverlay, AdInputFilter) put what it shows on screen.
class SimulatedAdClient : public AdClient {
public:
    SimulatedAdClient(const Settings& settings, std::uint32_t seed);

    void Initialize(const std::string& appId) override;
    std::shared_ptr<BannerView> CreateBanner(const std::string& unitId, AdSize size,
                                             AdPosition position) override;
    std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) override;
    std::shared_ptr<RewardBasedVideoAd> RewardBasedVideo() override;
    void Update(double nowSeconds) override;
    std::optional<double> nextChangeAt() const override;
    AdStatus status() const override;

    AdOverlayState overlay() const override;
    // The player dismissed the advertisement on screen. False when none shows.
    bool closeShowing() override;

    // Inspection, for the frontend and tests.
    int interstitialsRequested() const { return interstitialsRequested_; }
    // Every load asked for, banners and interstitials alike, and how many of them
    // did not say that the player is a child.
    int requests() const { return requests_; }
    int requestsNotChildDirected() const { return notChildDirected_; }
    int interstitialsShown() const { return interstitialsShown_; }
    // Whether an interstitial may be shown now, as the frequency cap allows.
    bool capAllows() const;
    bool latestLoaded() const;
    bool showing() const { return showing_ != nullptr; }
    bool bannerLoaded() const;
    bool initialized() const { return initialized_; }
    const std::string& appId() const { return appId_; }

    // What every advertisement of this network has: its load and its handlers.
    struct Ad {
        virtual ~Ad() = default;
        virtual AdObject& sender() = 0;

        std::string unitId;
        bool loaded = false;
        bool loading = false;
        bool willFill = false;
        double readyAt = 0;
        std::vector<AdEventHandler> closed;
        std::vector<AdEventHandler> failedToLoad;
        std::vector<AdEventHandler> rewarded;
    };

    // For the advertisement objects.
    void beginLoad(const std::shared_ptr<Ad>& ad, const AdRequest& request);
    void show(const std::shared_ptr<Ad>& ad);
    void destroyBanner(const std::shared_ptr<Ad>& ad);

private:
    double fillRate_;
    double loadSeconds_;
    std::mt19937 generator_;
    double now_ = 0;
    bool initialized_ = false;
    std::string appId_;
    int interstitialsRequested_ = 0;
    int requests_ = 0;
    int notChildDirected_ = 0;
    int interstitialsShown_ = 0;
    double secondsBetween_;
    std::optional<double> lastShownAt_;
    std::vector<std::shared_ptr<Ad>> loading_;
    std::shared_ptr<Ad> banner_;
    std::weak_ptr<Ad> latest_;
    std::shared_ptr<RewardBasedVideoAd> rewarded_;
    std::shared_ptr<Ad> showing_;
    std::vector<std::shared_ptr<Ad>> closedToDeliver_;
    std::vector<std::shared_ptr<Ad>> failedToDeliver_;
};

} // namespace pap
