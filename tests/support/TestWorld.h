#pragma once

// A small world for tests: the real engine with a real store in a temporary
// folder, recording services, and a clock the test advances frame by frame.

#include "engine/AdInputFilter.h"
#include "engine/AdOverlay.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "platform/AdClient.h"
#include "platform/Links.h"
#include "platform/Log.h"
#include "platform/Sound.h"
#include "platform/linux/PrefsStore.h"
#include "support/TempDir.h"

#include <cmath>
#include <deque>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <type_traits>
#include <unistd.h>
#include <vector>

namespace pap::test {

class RecordingAudio : public AudioPlayer {
public:
    void play(const Sound& sound) override { played.push_back(sound.name); }
    // What was played but the cards' turns, which come with every click.
    std::vector<std::string> playedBesidesTurns() const {
        std::vector<std::string> out;
        for (const auto& name : played)
            if (name != "turn") out.push_back(name);
        return out;
    }
    std::vector<std::string> played;
};

// Returns queued numbers first, then seeded ones.
class ScriptedRandom : public RandomSource {
public:
    // A queued number is returned as it is, without a check against the two bounds, so a test must
    // queue values that fit the call it expects. With ints holding 3 and 0, the first two calls
    // give 3 and 0, the third draws from fallback, and rangeCalls ends at 3.
    int Range(int minInclusive, int maxExclusive) override {
        ++rangeCalls;
        if (!ints.empty()) {
            const int v = ints.front();
            ints.pop_front();
            return v;
        }
        return fallback.Range(minInclusive, maxExclusive);
    }
    float Value() override {
        ++valueCalls;
        if (!floats.empty()) {
            const float v = floats.front();
            floats.pop_front();
            return v;
        }
        return fallback.Value();
    }
    std::deque<int> ints;
    std::deque<float> floats;
    int rangeCalls = 0;
    int valueCalls = 0;
    // The fixed seed makes the unscripted draws the same on each run.
    SeededRandom fallback{12345};
};

// An advertising network the test controls: every ad loads when the test says so.
class RecordingAdClient : public AdClient {
public:
    // Loading is only counted: loaded stays false until the test sets it, so a test can hold an ad
    // in the requested state for as long as it likes.
    struct Interstitial : InterstitialAd {
        void LoadAd(const AdRequest&) override { ++loads; }
        bool IsLoaded() const override { return loaded; }
        void Show() override {
            ++shows;
            showing = true;
        }
        void OnAdClosed(AdEventHandler handler) override { closed.push_back(std::move(handler)); }
        void close() {
            // Cleared before the handlers run, so one that asks for status() no longer finds this
            // ad showing.
            showing = false;
            for (auto& h : closed) h(*this, {});
        }
        std::string unitId;
        int loads = 0;
        int shows = 0;
        bool loaded = false;
        bool showing = false;
        std::vector<AdEventHandler> closed;
    };
    struct Banner : BannerView {
        void LoadAd(const AdRequest&) override { ++loads; }
        void Destroy() override { destroyed = true; }
        std::string unitId;
        int loads = 0;
        bool destroyed = false;
    };
    // The handlers are only stored here; a test plays the network's part by setting loaded and
    // calling those in failed, closed or rewarded itself.
    struct Rewarded : RewardBasedVideoAd {
        void LoadAd(const AdRequest&, const std::string& unit) override { loadedUnits.push_back(unit); }
        bool IsLoaded() const override { return loaded; }
        void Show() override { ++shows; }
        void OnAdFailedToLoad(AdEventHandler h) override { failed.push_back(std::move(h)); }
        void OnAdClosed(AdEventHandler h) override { closed.push_back(std::move(h)); }
        void OnAdRewarded(AdEventHandler h) override { rewarded.push_back(std::move(h)); }
        std::vector<std::string> loadedUnits;
        bool loaded = false;
        int shows = 0;
        std::vector<AdEventHandler> failed, closed, rewarded;
    };

    void Initialize(const std::string& appId) override { initialized.push_back(appId); }
    std::shared_ptr<BannerView> CreateBanner(const std::string& unitId, AdSize, AdPosition) override {
        auto b = std::make_shared<Banner>();
        b->unitId = unitId;
        // The client keeps a share of the ad, so a test can still read its counts after the engine
        // has let go of it.
        banners.push_back(b);
        return b;
    }
    std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) override {
        auto i = std::make_shared<Interstitial>();
        i->unitId = unitId;
        interstitials.push_back(i);
        return i;
    }
    std::shared_ptr<RewardBasedVideoAd> RewardBasedVideo() override {
        // Made on the first request and shared from then on; until then the field is null, so a
        // test must not look into it earlier.
        if (!rewarded) rewarded = std::make_shared<Rewarded>();
        return rewarded;
    }
    void Update(double) override { ++updates; }
    AdStatus status() const override {
        AdStatus status;
        status.interstitialsRequested = static_cast<int>(interstitials.size());
        // Only the newest interstitial counts here, and with none requested this is false, while
        // showing below is true if any of them is on screen.
        status.latestLoaded = !interstitials.empty() && interstitials.back()->loaded;
        for (const auto& i : interstitials) {
            status.requests += i->loads;
            status.interstitialsShown += i->shows;
            status.showing = status.showing || i->showing;
        }
        // Banner loads join the interstitials' in one sum: two interstitials loaded once each and
        // a banner loaded twice give 4. Rewarded videos are left out.
        for (const auto& b : banners) status.requests += b->loads;
        return status;
    }

    std::vector<std::string> initialized;
    std::vector<std::shared_ptr<Banner>> banners;
    std::vector<std::shared_ptr<Interstitial>> interstitials;
    std::shared_ptr<Rewarded> rewarded;
    int updates = 0;
};

struct QuietLog : Log {
    QuietLog() { setEchoToStderr(false); }
};

// The real engine with a real store, recording services and the advertising
// network Ads: made from the settings when it takes them (the simulated network
// the game ships with), else by default, with its layers over the game as the
// session has them; and the link opener Links.
template <class Ads, class Links = RecordingLinkOpener> struct WorldWith {
    // Members are built in this order and destroyed in reverse. The folder comes first so that it
    // exists when prefs opens its file and is removed only after the store is gone; the engine
    // comes last, as it is given the others.
    TempDir dir;
    QuietLog log;
    PrefsStore prefs{dir.path() / "progress.sqlite3", log};
    ScriptedRandom random;
    RecordingAudio audio;
    Links links;
    Settings settings;
    // Must stay below settings, which makeAds() reads while the world is still being built.
    Ads ads = makeAds();
    AdOverlay adOverlay{ads};
    AdInputFilter adInput{ads, adOverlay};
    ComponentRegistry registry;
    Engine engine{registry, EngineServices{log, prefs, random, audio, links, ads, settings}};

    explicit WorldWith(Settings custom = {}) : settings(std::move(custom)) {
        // The engine was built with the registry still empty; the components go in here, before a
        // test can step a frame.
        registerEngineComponents(registry);
        engine.addOverlayLayer(adOverlay);
        engine.addInputLayer(adInput);
    }

    void frames(int n, const FrameInput& input = {}) {
        for (int i = 0; i < n; ++i) engine.step(input);
    }
    // Whole frames at 60 per second, rounded up.
    void seconds(double s) { frames(static_cast<int>(std::ceil(s * Engine::framesPerSecond - 1e-9))); }

private:
    Ads makeAds() const {
        // Decided at compile time, so a client needs just one of the two ways to be built.
        // RecordingAdClient has no such constructor and takes the default; the fixed 42 gives a
        // seeded client the same start in each test.
        if constexpr (std::is_constructible_v<Ads, const Settings&, std::uint32_t>)
            return Ads(settings, 42);
        else
            return Ads();
    }
};

using TestWorld = WorldWith<RecordingAdClient>;

} // namespace pap::test
