/*
 * Stands in for an advertising network: a load waits a set time, then fills or fails by a seeded
 * draw, and a shown advertisement covers the canvas until it is closed. The objects handed to
 * callers keep their own state but pass loading, showing and destroying on to the client, which
 * must therefore outlive their use. Update carries the clock, finishes due loads and calls the
 * handlers; beginLoad, show and closeShowing only leave state for it. Interstitials and rewarded
 * videos share the single showing_ slot and the interval counted from lastShownAt_.
 */
#include "engine/SimulatedAdClient.h"

#include "engine/DrawList.h"
#include "engine/Engine.h"
#include "engine/Random.h"

#include <algorithm>
#include <utility>

namespace pap {

namespace {

using Ad = SimulatedAdClient::Ad;

// Clock readings are sums of frame times: a load is due within this of its time.
constexpr double timeTolerance = 1e-9;
constexpr float bannerHeight = 72;
// The close control takes a little more than it shows: small fingers miss.
constexpr float closeSlack = 8;

// Joins a public advertisement interface to the client's own Ad record, so one object serves both
// sides. self() hands the client a shared owner, which works only when a shared_ptr already owns
// the object; that is why the Create methods and RewardBasedVideo use make_shared.
template <class Base>
class SimulatedAd : public Base, public Ad, public std::enable_shared_from_this<SimulatedAd<Base>> {
public:
    explicit SimulatedAd(SimulatedAdClient& client) : client_(client) {}
    AdObject& sender() override { return *this; }

protected:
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
    // A filled interstitial reads as not loaded until the interval has passed. Its loaded flag
    // stays set meanwhile, so it needs no new load.
    bool IsLoaded() const override { return loaded && client_.capAllows(); }
    void Show() override { client_.show(self()); }
    void OnAdClosed(AdEventHandler handler) override { closed.push_back(std::move(handler)); }
};

class Rewarded : public SimulatedAd<RewardBasedVideoAd> {
public:
    using SimulatedAd::SimulatedAd;
    void LoadAd(const AdRequest& request, const std::string& unit) override {
        // The unit comes with the load, not at creation, because one shared object serves all
        // rewarded requests.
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
    const auto copy = handlers; // a handler may subscribe further handlers
    for (const auto& handler : copy)
        if (handler) handler(sender, args);
}

PictureRef overlayPicture(std::string name, std::string emoji) {
    return std::make_shared<Picture>(std::move(name), PictureLook{std::move(emoji), {}, {0, 0, 0, 0}, {}});
}

} // namespace

SimulatedAdClient::SimulatedAdClient(const Settings& settings, std::uint32_t seed)
    : fillRate_(settings.adFillRate), loadSeconds_(settings.adLoadSeconds), generator_(seed),
      secondsBetween_(settings.adMinutesBetween * 60), bannerPicture_(overlayPicture("AdTeddy", "🧸")),
      interstitialPicture_(overlayPicture("AdGift", "🎁")) {}

void SimulatedAdClient::Initialize(const std::string& appId) {
    initialized_ = true;
    appId_ = appId;
}

// Size and position are ignored, as bannerRect fixes both. The new banner takes the place of the
// one drawn before, and the client keeps it alive until it is destroyed or replaced.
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
    // Held weakly: the caller owns the interstitial, though the client also keeps it alive while
    // it loads, shows or awaits its handlers.
    latest_ = ad;
    return ad;
}

// Made on the first call and shared from then on, so handlers from all callers gather on the same
// object.
std::shared_ptr<RewardBasedVideoAd> SimulatedAdClient::RewardBasedVideo() {
    if (!rewarded_) rewarded_ = std::make_shared<Rewarded>(*this);
    return rewarded_;
}

void SimulatedAdClient::beginLoad(const std::shared_ptr<Ad>& ad, const AdRequest& request) {
    ++requests_;
    // A new request gives up an advertisement that was already loaded.
    ad->loaded = false;
    // Drawn before the request is judged, so a refused request uses up a random number too and
    // later draws stay the same. With a fill rate of 0.75, a draw of 0.6 fills and one of 0.8
    // fails.
    const bool draw = uniformFraction(generator_) < fillRate_;
    // A network that serves children serves no request that hides it.
    if (!request.childDirected) ++notChildDirected_;
    ad->willFill = draw && request.childDirected;
    ad->readyAt = now_ + loadSeconds_;
    // Loading again while a load is under way restarts its time and outcome but does not list it
    // twice: with 2 seconds to load, requests at 10 and 11 end in one result at 13.
    if (!ad->loading) loading_.push_back(ad);
    ad->loading = true;
}

void SimulatedAdClient::show(const std::shared_ptr<Ad>& ad) {
    // A call that cannot be honoured is dropped silently, and no handler hears of it.
    if (!ad->loaded || showing_ || !capAllows()) return;
    ad->loaded = false; // an advertisement is shown once
    showing_ = ad;
    ++interstitialsShown_;
    // The interval runs from the opening of an advertisement, not from its closing.
    lastShownAt_ = now_;
}

// The first advertisement is free of the interval. After one at 100 seconds with 120 between, the
// next may come at 220, and the tolerance lets a clock that summed to a hair less pass.
bool SimulatedAdClient::capAllows() const {
    return !lastShownAt_ || now_ + timeTolerance >= *lastShownAt_ + secondsBetween_;
}

void SimulatedAdClient::destroyBanner(const std::shared_ptr<Ad>& ad) {
    // Off the loading list, the banner can no longer be filled by a later Update.
    std::erase(loading_, ad);
    ad->loading = false;
    ad->loaded = false;
    // Destroying an older banner must not take down a newer one that has replaced it.
    if (banner_ == ad) banner_.reset();
}

// Tells when Update next has work: at once if handlers are waiting, otherwise at the earliest
// load's time, so loads due at 5 and 3 give 3. No value means that nothing is pending.
std::optional<double> SimulatedAdClient::nextChangeAt() const {
    if (!failedToDeliver_.empty() || !closedToDeliver_.empty()) return now_;
    std::optional<double> next;
    for (const auto& ad : loading_) next = std::min(next.value_or(ad->readyAt), ad->readyAt);
    return next;
}

void SimulatedAdClient::Update(double nowSeconds) {
    now_ = nowSeconds;
    std::vector<std::shared_ptr<Ad>> done;
    // The predicate also gathers the due loads, so that their state changes only after the list
    // has been cleaned up.
    std::erase_if(loading_, [&](const std::shared_ptr<Ad>& ad) {
        if (ad->readyAt > now_ + timeTolerance) return false;
        done.push_back(ad);
        return true;
    });
    for (const auto& ad : done) {
        ad->loading = false;
        ad->loaded = ad->willFill;
        if (!ad->willFill) failedToDeliver_.push_back(ad);
    }

    // Handlers may load, show or close again; they act on the next round.
    const auto failed = std::exchange(failedToDeliver_, {});
    // Both queues are emptied before any handler runs, so a handler that calls closeShowing adds
    // to a fresh queue and does not disturb the loops below.
    const auto closed = std::exchange(closedToDeliver_, {});
    for (const auto& ad : failed)
        deliver(ad->failedToLoad, ad->sender(), {"no advertisement to fill the slot"});
    for (const auto& ad : closed) {
        // The reward comes before the closing, so a close handler can count on it having been
        // given. Interstitials have no reward handlers, and for them this call does nothing.
        deliver(ad->rewarded, ad->sender(), {"", 1});
        deliver(ad->closed, ad->sender(), {});
    }
}

bool SimulatedAdClient::closeShowing() {
    if (!showing_) return false;
    // The slot is free at once, so the overlay goes immediately, while the handlers wait for the
    // next Update.
    closedToDeliver_.push_back(std::exchange(showing_, nullptr));
    return true;
}

// Unlike Interstitial::IsLoaded, this leaves the interval out. An interstitial that nobody holds
// any more counts as not loaded.
bool SimulatedAdClient::latestLoaded() const {
    const auto latest = latest_.lock();
    return latest && latest->loaded;
}

bool SimulatedAdClient::bannerLoaded() const {
    return banner_ && banner_->loaded;
}

// A ScreenRect is given by its centre: on a canvas 800 high the banner's centre is at y 764 and it
// reaches from 728 to 800.
ScreenRect SimulatedAdClient::bannerRect(Vec2 canvas) {
    return {{canvas.x / 2, canvas.y - bannerHeight / 2}, {canvas.x, bannerHeight}};
}

Vec2 SimulatedAdClient::closeCentre(Vec2 canvas) {
    return {canvas.x - 80, 80};
}

AdOverlayState SimulatedAdClient::overlay() const {
    AdOverlayState state;
    state.covering = showing();
    // A covering advertisement hides the banner but does not unload it, so the banner returns
    // after the close.
    if (bannerLoaded() && !state.covering) state.banner = bannerRect(canvas_);
    return state;
}

bool SimulatedAdClient::onCloseControl(Vec2 p) const {
    return showing() && (p - closeCentre(canvas_)).length() <= closeRadius() + closeSlack;
}

namespace {

// Turns channels of 0 to 255 into the 0 to 1 that Color holds: 51 becomes 0.2.
constexpr Color bytes(int r, int g, int b, int a = 255) {
    return {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
}

// Returns the item so that a caller can set what the parameters leave out, such as angle or
// coversWindow, in the same statement.
DrawItem& rect(DrawList& list, Vec2 centre, Vec2 size, Color colour, float corner = 0) {
    DrawItem& item = list.add(DrawItem::Kind::Rect);
    item.centre = centre;
    item.size = size;
    item.tint = colour;
    item.cornerRadius = corner;
    return item;
}

void label(DrawList& list, std::string text, Vec2 centre, float fontSize, Color colour, float wrap = 0) {
    DrawItem& item = list.add(DrawItem::Kind::Text);
    item.centre = centre;
    item.text = std::move(text);
    item.fontSize = fontSize;
    item.wrapWidth = wrap;
    item.tint = colour;
}

void picture(DrawList& list, const Picture& picture, Vec2 centre, float side) {
    DrawItem& item = list.add(DrawItem::Kind::Picture);
    item.centre = centre;
    item.size = {side, side};
    // Only the address is kept, so the picture must live until the list has been drawn; the
    // client's own members hold the two used here.
    item.picture = &picture;
    item.tint = Color::white();
}

// The interstitial's card and what is on it, from the canvas's centre: a wide
// card on a landscape canvas, a tall one on a portrait canvas.
struct InterstitialLayout {
    Vec2 panelOffset, panelSize;
    float pictureY, titleY, textY, textWrap;
};
// The text wraps inside its panel: 760 of 880 pixels leaves 60 on each side, and 540 of 640 leaves
// 50. Vertical values count from the canvas's centre, so on a canvas 800 high the wide picture is
// centred at y 320.
constexpr InterstitialLayout wideInterstitial{{0, 20}, {880, 560}, -80, 110, 200, 760};
constexpr InterstitialLayout tallInterstitial{{0, 20}, {640, 760}, -150, 90, 220, 540};

// The banner's words are smaller where the canvas is narrow, so that they stay on it.
float bannerFontSize(Vec2 canvas) {
    return canvas.x < landscapeCanvas.x ? 24 : 30;
}

} // namespace

void SimulatedAdClient::drawOverlay(DrawList& list) const {
    const AdOverlayState state = overlay();
    if (state.banner) {
        const ScreenRect r = *state.banner;
        const float mid = r.centre.y;
        rect(list, r.centre, r.size, bytes(255, 255, 255, 245));
        rect(list, {r.centre.x, r.centre.y - r.size.y / 2}, {r.size.x, 2}, bytes(196, 204, 222));
        rect(list, {60, mid}, {56, 32}, bytes(255, 193, 7), 8);
        label(list, "Ad", {60, mid}, 24, bytes(40, 40, 40));
        picture(list, *bannerPicture_, {130, mid}, 52);
        label(list, "Your advertisement could be here", {r.centre.x + 40, mid}, bannerFontSize(canvas_),
              bytes(60, 66, 90));
    }
    if (state.covering) drawInterstitial(list);
}

void SimulatedAdClient::drawInterstitial(DrawList& list) const {
    const Vec2 centre = canvas_ * 0.5f;
    // A square canvas takes the wide layout.
    const InterstitialLayout& at = canvas_.y > canvas_.x ? tallInterstitial : wideInterstitial;
    rect(list, centre, canvas_, bytes(38, 44, 66, 252)).coversWindow = true;
    rect(list, centre + at.panelOffset, at.panelSize, Color::white(), 40);
    picture(list, *interstitialPicture_, {centre.x, centre.y + at.pictureY}, 210);
    label(list, "Advertisement", {centre.x, centre.y + at.titleY}, 60, bytes(46, 52, 74));
    label(list, "A make-believe advertisement. Close it with the big cross to go on.",
          {centre.x, centre.y + at.textY}, 32, bytes(90, 98, 124), at.textWrap);
    // The close control: large, round and high up, easy for a small finger.
    const Vec2 close = closeCentre(canvas_);
    const float radius = closeRadius();
    // A square whose corner radius is half its side is a disc. This dark one has a radius 3 pixels
    // larger than the white one added after it, which leaves a thin ring around the control.
    rect(list, close, {2 * radius + 6, 2 * radius + 6}, bytes(38, 44, 66), radius + 3);
    rect(list, close, {2 * radius, 2 * radius}, Color::white(), radius);
    // Two bars turned 45 degrees either way make the cross; both scale with the radius, so it
    // keeps its proportions if the control's size changes.
    for (float angle : {45.f, -45.f})
        rect(list, close, {radius * 0.95f, radius * 0.22f}, bytes(46, 52, 74)).angle = angle;
}

} // namespace pap
