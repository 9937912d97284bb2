// The cost of the match game's hot paths: a level start on a board of 100 cards,
// one frame with 100 cards turning, and a start of level 100 once the pick list
// of levels 76 to 100 has grown to 16,000 entries over 1,000 earlier starts.
#include "game/GameScene.h"

#include <benchmark/benchmark.h>

namespace pap {
namespace {

// An advertising network that hands out a new interstitial per request and keeps
// none, so that the figures are the game's own and memory stays flat.
class LightAdClient : public AdClient {
    struct Ad : InterstitialAd, BannerView {
        void LoadAd(const AdRequest&) override {}
        bool IsLoaded() const override { return false; }
        void Show() override {}
        void OnAdClosed(AdEventHandler handler) override { closed = std::move(handler); }
        AdEventHandler closed;
    };

public:
    void Initialize(const std::string&) override {}
    std::shared_ptr<BannerView> CreateBanner(const std::string&, AdSize, AdPosition) override {
        return std::make_shared<Ad>();
    }
    std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string&) override {
        return std::make_shared<Ad>();
    }
    std::shared_ptr<RewardBasedVideoAd> RewardBasedVideo() override { return nullptr; }
    void Update(double) override {}
};

using BenchWorld = test::WorldWith<LightAdClient>;
using Scene = test::BasicGameScene<BenchWorld>;

void failIfLogged(benchmark::State& state, const Scene& scene, std::size_t expectedLines) {
    const auto& lines = scene.world.log.lines();
    if (lines.size() > expectedLines) state.SkipWithError(lines.back().c_str());
}

void StartGameOn100Cards(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    Scene scene(12);
    scene.begin();
    scene.addBoard(level, 100);
    const std::string mode = "Level" + std::to_string(level);
    scene.main->StartGame(mode); // every picture marked once already
    for (auto _ : state) {
        scene.main->StartGame(mode);
        benchmark::DoNotOptimize(scene.main->matchsNeededCount());
    }
    state.counters["cards"] = scene.board(level).childCount();
    state.counters["roundList"] =
        scene.main->pickList(level == 1 ? "imgCollection1" : "imgCollection2")->count();
}
BENCHMARK(StartGameOn100Cards)->Arg(1)->Arg(3)->Unit(benchmark::kMicrosecond);

// 100 cards kept turning: each card that comes to rest is sent on its next turn,
// face up after 15 frames, face down after another 45.
void FrameWith100CardsTurning(benchmark::State& state) {
    const bool wholeFrame = state.range(0) != 0;
    Scene scene(12);
    scene.begin();
    SceneObject& board = scene.addBoard(3, 100);
    scene.main->StartGame("Level3");
    scene.world.frames(1);
    std::vector<CustomButton*> cards;
    for (int i = 0; i < board.childCount(); ++i) cards.push_back(&Scene::card(board, i));
    for (auto* c : cards) c->startTurn();
    long long turning = 0;
    for (auto _ : state) {
        if (wholeFrame) {
            scene.engine.step();
        } else {
            for (auto* c : cards) c->Update();
        }
        for (auto* c : cards) {
            if (c->finishedFlipFlag()) c->startTurn();
            turning += !c->finishedFlipFlag();
        }
    }
    failIfLogged(state, scene, 1);
    state.counters["cards"] = static_cast<double>(cards.size());
    state.counters["turningPerFrame"] =
        static_cast<double>(turning) / static_cast<double>(state.iterations());
}
BENCHMARK(FrameWith100CardsTurning)->ArgName("engineStep")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void StartLevel100After1000Starts(benchmark::State& state) {
    Scene scene(200);
    scene.begin();
    for (int level = 76; level <= 100; ++level) scene.addBoard(level, 100);
    for (int start = 0; start < 1000; ++start)
        scene.main->StartGame("Level" + std::to_string(76 + start % 25));
    scene.world.frames(1); // the marks of the earlier starts are written
    const auto picks = scene.main->pickList("imgCollection76_2");
    state.counters["pickListBefore"] = picks->count();
    const auto transactions = scene.world.prefs.transactions();
    for (auto _ : state) {
        scene.main->StartGame("Level100");
        benchmark::DoNotOptimize(picks->count());
    }
    scene.world.frames(1);
    state.counters["pickListAfter"] = picks->count();
    state.counters["storeWrites"] = static_cast<double>(scene.world.prefs.transactions() - transactions);
}
BENCHMARK(StartLevel100After1000Starts)->Iterations(25)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace pap

BENCHMARK_MAIN();
