// The cost of a frame's draw list on the game's own scene: the board of level
// 100 with 20 of its cards in the middle of a turn, made into the list of what
// is on screen (and, for comparison, that list written as the console's line).
#include "engine/DrawListBuilder.h"
#include "game/CustomButton.h"
#include "platform/linux/LinuxPlatform.h"
#include "script/DrawJson.h"
#include "session/GameSession.h"
#include "support/TestWorld.h"

#include <benchmark/benchmark.h>

#include <string>

namespace pap {
namespace {

struct LevelHundred {
    LevelHundred() {
        SessionOptions options;
        options.dataDir = dir.path() / "data";
        options.seed = 1;
        options.settings.sound = false;
        log.setEchoToStderr(false);
        session = std::make_unique<GameSession>(options, platform, log);
        session->startLevel(100);
        session->engine().step();
        Engine& engine = session->engine();
        for (int i = 0; i < 60; i += 3) {
            SceneObject* card = engine.findPath("Boards/Hard/Level100Mode/Card" + std::to_string(i));
            if (!card) throw std::runtime_error("level 100 has no card " + std::to_string(i));
            engine.callMethod(card->requireComponent<CustomButton>(), "FlipCard");
        }
        for (int frame = 0; frame < 5; ++frame) engine.step(); // 60 degrees into the turn
    }
    test::TempDir dir;
    LinuxPlatform platform;
    Log log;
    std::unique_ptr<GameSession> session;
};

void DrawListOfLevel100With20CardsTurning(benchmark::State& state) {
    LevelHundred scene;
    const Engine& engine = scene.session->engine();
    DrawListBuilder builder;
    DrawList list;
    for (auto _ : state) {
        builder.build(engine, list);
        benchmark::DoNotOptimize(list.signature);
    }
    int turning = 0;
    for (const DrawItem& item : list.items) turning += item.scaleX < 0.99f;
    state.counters["items"] = static_cast<double>(list.items.size());
    state.counters["turning"] = turning;
}
BENCHMARK(DrawListOfLevel100With20CardsTurning)->Unit(benchmark::kMicrosecond);

void DrawLineOfLevel100(benchmark::State& state) {
    LevelHundred scene;
    const Engine& engine = scene.session->engine();
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string line = drawLine(engine);
        bytes = line.size();
        benchmark::DoNotOptimize(line.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(DrawLineOfLevel100)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace pap

BENCHMARK_MAIN();
