// The cost of one frame of the camera controller: the pinch, drag and wheel step
// on the main camera, on its own and beside a large board of cards.
#include "support/TestWorld.h"

#include "camera/ZoomInZoomOut.h"
#include "platform/Camera.h"
#include "platform/UiButton.h"

#include <benchmark/benchmark.h>

namespace pap {
namespace {

enum class Gesture { None, Pinch, Drag };

FrameInput inputFor(Gesture gesture) {
    FrameInput in;
    switch (gesture) {
    case Gesture::None:
        break;
    case Gesture::Pinch:
        // Apart by one unit a frame: the size creeps down and stops at its bound.
        in.touches = {{{600, 400}, {-0.5f, 0}}, {{680, 400}, {0.5f, 0}}};
        break;
    case Gesture::Drag:
        in.mouseHeld = true;
        in.pointer = {700, 450};
        break;
    }
    return in;
}

void CameraFrame(benchmark::State& state) {
    const auto gesture = static_cast<Gesture>(state.range(0));
    const int cards = static_cast<int>(state.range(1));
    test::TestWorld world;
    auto& cameraObject = world.engine.createRoot("Main Camera");
    cameraObject.setPosition({0, 0, -10});
    cameraObject.addComponent<Camera>();
    auto& board = world.engine.createRoot("Level100Mode");
    for (int i = 0; i < cards; ++i) board.addChild("card" + std::to_string(i)).addComponent<UiButton>();
    auto& zoom = world.engine.createRoot("Zoom").addComponent<ZoomInZoomOut>();
    world.engine.step(inputFor(gesture)); // the frame's input, and every Start done

    for (auto _ : state) {
        zoom.Update();
        benchmark::DoNotOptimize(cameraObject.localPosition);
    }
    state.counters["cards"] = cards;
}
BENCHMARK(CameraFrame)
    ->ArgNames({"gesture", "cards"})
    ->ArgsProduct({{0, 1, 2}, {0, 200}})
    ->Unit(benchmark::kNanosecond);

} // namespace
} // namespace pap

BENCHMARK_MAIN();
