// The cost of the match game's hot paths: a level start on a board of 100 cards
// with its marks stored, one frame with 100 cards turning, and a start of level
// 100 once the pick list of levels 76 to 100 has grown to 16,000 entries over
// 1,000 earlier starts.
#include "game/GameScene.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <iterator>

namespace pap {
namespace {

// An advertising network that hands out a new interstitial per request and keeps
// none, so that the figures are the game's own and memory stays flat.
class LightAdClient : public AdClient {
    struct Ad : InterstitialAd, BannerView {
        void LoadAd(const AdRequest&) override {}
        bool IsLoaded() const override { return false; }
        void Show() override {}
        void Destroy() override {}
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
    AdStatus status() const override { return {}; } // it keeps no count, so that memory stays flat
};

using BenchWorld = test::WorldWith<LightAdClient>;
using Scene = test::BasicGameScene<BenchWorld>;

void failIfLogged(benchmark::State& state, const Scene& scene, std::size_t expectedLines) {
    const auto& lines = scene.world.log.lines();
    if (lines.size() > expectedLines) state.SkipWithError(lines.back().c_str());
}

// The first level of every stretch of levels with its own picture rule or start
// order, and the list its picks go to.
struct StartPath {
    int level;
    const char* pickList;
};
constexpr StartPath startPaths[] = {
    {1, "imgCollection1"},     {2, "imgCollection2"},     {3, "imgCollection2"},
    {6, "imgCollection6_2"},   {8, "imgCollection6_2"},   {11, "imgCollection11_2"},
    {16, "imgCollection16_2"}, {21, "imgCollection21_2"}, {31, "imgCollection31_2"},
    {41, "imgCollection41_2"}, {51, "imgCollection51_2"}, {52, "imgCollection51_2"},
    {76, "imgCollection76_2"},
};
// Enough for the largest part any level draws from.
constexpr int picturesPerCategory = 160;

// Each start deals a board of 100 cards from pictures never marked before, so
// that marking them reaches the store; the flush that the end of the start's
// event makes is measured with it. Between starts, untimed, the category is
// given new pictures and the pick list is emptied, so that every start is like
// the first of its level.
void StartGameOn100Cards(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    const auto path = std::find_if(std::begin(startPaths), std::end(startPaths),
                                   [level](const StartPath& p) { return p.level == level; });
    Scene scene(12);
    scene.begin();
    scene.addBoard(level, 100);
    const std::string mode = "Level" + std::to_string(level);
    PrefsStore& store = scene.world.prefs;
    const auto transactionsBefore = store.transactions();
    std::size_t marked = 0;
    int pictureSet = 0;
    for (auto _ : state) {
        state.PauseTiming();
        scene.main->SettingImageCollection(
            test::pictures("New" + std::to_string(pictureSet++) + "-", picturesPerCategory));
        if (const auto picks = scene.main->pickList(path->pickList)) picks->items().clear();
        state.ResumeTiming();
        scene.main->StartGame(mode);
        marked += store.pendingWrites();
        store.flush();
    }
    failIfLogged(state, scene, static_cast<std::size_t>(state.iterations())); // one line per start
    const auto starts = static_cast<double>(state.iterations());
    state.counters["pairs"] = scene.main->matchsNeededCount();
    state.counters["keysStoredPerStart"] = static_cast<double>(marked) / starts;
    state.counters["transactionsPerStart"] =
        static_cast<double>(store.transactions() - transactionsBefore) / starts;
}
BENCHMARK(StartGameOn100Cards)
    ->ArgName("level")
    ->Apply([](benchmark::internal::Benchmark* b) {
        for (const StartPath& p : startPaths) b->Arg(p.level);
    })
    ->Unit(benchmark::kMicrosecond);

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
