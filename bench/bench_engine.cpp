// The cost of one engine frame with many active objects, each with one ticking component.
#include "support/TestWorld.h"

#include <benchmark/benchmark.h>

namespace pap {
namespace {

class Spinner : public Component {
public:
    void Update() override { object().rotation.y += 1; }
};

void FrameWithTickingObjects(benchmark::State& state) {
    test::TestWorld world;
    world.registry.add<Spinner>("Spinner");
    auto& root = world.engine.createRoot("root");
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) root.addChild("o" + std::to_string(i)).addComponent<Spinner>();
    world.frames(1); // every Start done
    for (auto _ : state) world.engine.step();
    state.counters["objects"] = count;
}
BENCHMARK(FrameWithTickingObjects)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace pap

BENCHMARK_MAIN();
