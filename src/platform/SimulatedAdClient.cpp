/*
 * Plays an advertising network inside the program, driven by the clock readings given to Update.
 * Advertisements hand their calls to the client that made them, which keeps the loads under way,
 * the one advertisement showing and the queues of events to tell. A load's outcome is drawn when
 * it begins but takes effect only in the Update that reaches its time. Failures and closings are
 * queued and reach the handlers from Update alone, so without further Updates no load finishes and
 * no handler runs.
 */
#include "platform/SimulatedAdClient.h"

#include "platform/Uniform.h"

#include <algorithm>
#include <utility>

namespace pap {

namespace {

using Ad = SimulatedAdClient::Ad;

// Clock readings are sums of frame times: a load is due within this of its time.
constexpr double timeTolerance = 1e-9;

// Joins the interface the game sees with the Ad record the client works on. The client is held by
// reference, so it must outlive any use of the advertisement.
template <class Base>
class SimulatedAd : public Base, public Ad, public std::enable_shared_from_this<SimulatedAd<Base>> {
public:
    explicit SimulatedAd(SimulatedAdClient& client) : client_(client) {}
    AdObject& sender() override { return *this; }

protected:
    // Shares ownership with the pointer the game holds, so a load under way keeps its
    // advertisement alive. It works only on objects owned by a shared_ptr, hence make_shared in
    // the create methods.
    std::shared_ptr<Ad> self() { return std::static_pointer_cast<Ad>(this->shared_from_this()); }
    SimulatedAdClient& client_;
};

class Banner : public SimulatedAd<BannerView> {
public:
    using SimulatedAd::SimulatedAd;
    void LoadAd(const AdRequest& request) override { client_.beginLoad(self(), request); }
    void Destroy() override { client_.destroyBanner(self()); }
};

class Interstitial : public SimulatedAd<InterstitialAd> {
public:
    using SimulatedAd::SimulatedAd;
    void LoadAd(const AdRequest& request) override { client_.beginLoad(self(), request); }
    // The cap hides a loaded interstitial without discarding it: it reads as loaded again once the
    // wait is over.
    bool IsLoaded() const override { return loaded && client_.capAllows(); }
    void Show() override { client_.show(self()); }
    void OnAdClosed(AdEventHandler handler) override { closed.push_back(std::move(handler)); }
};

class Rewarded : public SimulatedAd<RewardBasedVideoAd> {
public:
    using SimulatedAd::SimulatedAd;
    void LoadAd(const AdRequest& request, const std::string& unit) override {
        unitId = unit;
        client_.beginLoad(self(), request);
    }
    bool IsLoaded() const override { return loaded; }
    void Show() override { client_.show(self()); }
    void OnAdFailedToLoad(AdEventHandler handler) override { failedToLoad.push_back(std::move(handler)); }
    void OnAdClosed(AdEventHandler handler) override { closed.push_back(std::move(handler)); }
    void OnAdRewarded(AdEventHandler handler) override { rewarded.push_back(std::move(handler)); }
};

void deliver(const std::vector<AdEventHandler>& handlers, AdObject& sender, const AdEventArgs& args) {
    // Appending to the list being walked could move its elements; a handler added now is first
    // called at the next delivery.
    const auto copy = handlers; // a handler may subscribe further handlers
    for (const auto& handler : copy)
        if (handler) handler(sender, args);
}

} // namespace

SimulatedAdClient::SimulatedAdClient(const Settings& settings, std::uint32_t seed)
    : fillRate_(settings.adFillRate), loadSeconds_(settings.adLoadSeconds), generator_(seed),
      secondsBetween_(settings.adMinutesBetween * 60) {}

void SimulatedAdClient::Initialize(const std::string& appId) {
    initialized_ = true;
    appId_ = appId;
}

std::shared_ptr<BannerView> SimulatedAdClient::CreateBanner(const std::string& unitId, AdSize, AdPosition) {
    auto banner = std::make_shared<Banner>(*this);
    banner->unitId = unitId;
    banner_ = banner;
    return banner;
}

std::shared_ptr<InterstitialAd> SimulatedAdClient::CreateInterstitial(const std::string& unitId) {
    auto ad = std::make_shared<Interstitial>(*this);
    ad->unitId = unitId;
    ++interstitialsRequested_;
    latest_ = ad;
    return ad;
}

// One object serves the client's whole life, so handlers subscribed once stay through later loads,
// and subscribing the same one twice calls it twice.
std::shared_ptr<RewardBasedVideoAd> SimulatedAdClient::RewardBasedVideo() {
    if (!rewarded_) rewarded_ = std::make_shared<Rewarded>(*this);
    return rewarded_;
}

void SimulatedAdClient::beginLoad(const std::shared_ptr<Ad>& ad, const AdRequest& request) {
    ++requests_;
    ad->loaded = false;
    // Drawn before the request is judged, so a refused request uses up its draw too and later
    // outcomes do not shift.
    const bool draw = uniformFraction(generator_) < fillRate_;
    // A network that serves children serves no request that hides it.
    if (!request.childDirected) ++notChildDirected_;
    ad->willFill = draw && request.childDirected;
    ad->readyAt = now_ + loadSeconds_;
    // Loading again while a load is under way restarts the wait without a second entry: with 2
    // seconds, loads at 0 and 1 are ready at 3. A second entry could report one failure twice.
    if (!ad->loading) loading_.push_back(ad);
    ad->loading = true;
}

void SimulatedAdClient::show(const std::shared_ptr<Ad>& ad) {
    if (!ad->loaded || showing_ || !capAllows()) return;
    ad->loaded = false; // an advertisement is shown once
    showing_ = ad;
    ++interstitialsShown_;
    // The cap counts from the start of the showing, not from its closing.
    lastShownAt_ = now_;
}

bool SimulatedAdClient::capAllows() const {
    // With 5 minutes between, one shown at 100 s allows the next from 400 s; before the first
    // showing nothing holds it back.
    return !lastShownAt_ || now_ + timeTolerance >= *lastShownAt_ + secondsBetween_;
}

void SimulatedAdClient::destroyBanner(const std::shared_ptr<Ad>& ad) {
    std::erase(loading_, ad);
    ad->loading = false;
    ad->loaded = false;
    // Destroying an older banner leaves a newer one in place.
    if (banner_ == ad) banner_.reset();
}

// When Update next has something to do: at once if events are queued, else at the earliest load's
// time, and none if nothing waits. An advertisement showing does not count, as only closeShowing
// ends it.
std::optional<double> SimulatedAdClient::nextChangeAt() const {
    if (!failedToDeliver_.empty() || !closedToDeliver_.empty()) return now_;
    std::optional<double> next;
    for (const auto& ad : loading_) next = std::min(next.value_or(ad->readyAt), ad->readyAt);
    return next;
}

void SimulatedAdClient::Update(double nowSeconds) {
    now_ = nowSeconds;
    std::vector<std::shared_ptr<Ad>> done;
    std::erase_if(loading_, [&](const std::shared_ptr<Ad>& ad) {
        if (ad->readyAt > now_ + timeTolerance) return false;
        done.push_back(ad);
        return true;
    });
    for (const auto& ad : done) {
        ad->loading = false;
        ad->loaded = ad->willFill;
        // Only failures are queued; a success is seen by asking IsLoaded.
        if (!ad->willFill) failedToDeliver_.push_back(ad);
    }

    // Handlers may load, show or close again; they act on the next round.
    const auto failed = std::exchange(failedToDeliver_, {});
    const auto closed = std::exchange(closedToDeliver_, {});
    for (const auto& ad : failed)
        deliver(ad->failedToLoad, ad->sender(), {"no advertisement to fill the slot"});
    for (const auto& ad : closed) {
        // The reward comes before the closing, so a closing handler finds it already given.
        // Interstitial subscribes nothing to rewarded, so for it this call does nothing.
        deliver(ad->rewarded, ad->sender(), {"", 1});
        deliver(ad->closed, ad->sender(), {});
    }
}

bool SimulatedAdClient::closeShowing() {
    if (!showing_) return false;
    // The screen is free at once, but the handlers wait for the next Update.
    closedToDeliver_.push_back(std::exchange(showing_, nullptr));
    return true;
}

bool SimulatedAdClient::latestLoaded() const {
    // Held weakly: an interstitial that nobody keeps any more counts as not loaded.
    const auto latest = latest_.lock();
    return latest && latest->loaded;
}

bool SimulatedAdClient::bannerLoaded() const {
    return banner_ && banner_->loaded;
}

AdStatus SimulatedAdClient::status() const {
    return {.interstitialsRequested = interstitialsRequested_,
            .requests = requests_,
            .requestsNotChildDirected = notChildDirected_,
            .interstitialsShown = interstitialsShown_,
            .latestLoaded = latestLoaded(),
            .showing = showing(),
            .bannerLoaded = bannerLoaded()};
}

AdOverlayState SimulatedAdClient::overlay() const {
    // The banner stays loaded while covered, so it returns by itself after the closing.
    return {.banner = bannerLoaded() && !showing(), .covering = showing()};
}

} // namespace pap
