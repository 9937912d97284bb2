// The default scene: reading and checking it, loading it into an engine, and
// loading it again after a won level, as the home control does.

#include "engine/Camera.h"
#include "engine/UiButton.h"
#include "game/CustomButton.h"
#include "game/MainScript.h"
#include "game/RegisterComponents.h"
#include "scene/SceneLoader.h"
#include "support/GameScenes.h"
#include "support/TestWorld.h"

#include <benchmark/benchmark.h>

#include <map>
#include <stdexcept>

namespace {

using namespace pap;

struct World : test::TestWorld {
    World() { registerAllComponents(registry); }
};

MainScript& mainScript(Engine& engine) {
    return engine.requireMainCamera().object().requireComponent<MainScript>();
}

// Wins the level in play by clicking its cards pair by pair, and waits for the win.
void winLevel(World& world, const std::string& mode) {
    MainScript& main = mainScript(world.engine);
    main.StartGame(mode);
    SceneObject& board = *main.board();
    std::map<const Picture*, std::vector<UiButton*>> byFace;
    for (const auto& card : board.children())
        byFace[card->requireComponent<CustomButton>().assignedImg.get()].push_back(
            &card->requireComponent<UiButton>());
    for (auto& [face, buttons] : byFace)
        for (std::size_t i = 0; i + 1 < buttons.size(); i += 2) {
            world.engine.click(*buttons[i]);
            world.engine.click(*buttons[i + 1]);
            world.frames(1);
        }
    world.seconds(1.5);
    if (main.matchsATMCount() != main.matchsNeededCount()) throw std::runtime_error("the level was not won");
}

// Reading the file, its five categories and their emoji, and checking it all.
void BM_ReadDefaultScene(benchmark::State& state) {
    World world;
    for (auto _ : state) {
        SceneLoader loader(defaultSceneFile(), test::gameScene(world.registry));
        benchmark::DoNotOptimize(&loader.description());
    }
    state.counters["objects"] = static_cast<double>(
        SceneLoader(defaultSceneFile(), test::gameScene(world.registry)).description().objects.size());
}
BENCHMARK(BM_ReadDefaultScene)->Unit(benchmark::kMillisecond);

// What the program does at start: read the file and build the scene.
void BM_LoadDefaultScene(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<World>();
        state.ResumeTiming();
        test::loadScene(world->engine, defaultSceneFile());
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadDefaultScene)->Unit(benchmark::kMillisecond);

// The home control after a won level: the played scene goes, the cached one is built.
void BM_ReloadAfterWonLevel(benchmark::State& state) {
    World world;
    test::loadScene(world.engine, defaultSceneFile());
    world.frames(2);
    for (auto _ : state) {
        state.PauseTiming();
        winLevel(world, "Level12");
        state.ResumeTiming();
        mainScript(world.engine).RestartGame(); // loads the scene again once the call has ended
        state.PauseTiming();
        if (world.engine.scenesLoaded() < 2) throw std::runtime_error("the scene was not loaded again");
        world.frames(2);
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(world.engine.objectCount());
}
BENCHMARK(BM_ReloadAfterWonLevel)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
