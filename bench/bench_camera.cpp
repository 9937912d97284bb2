// The cost of one frame of the camera controller: a pinch apart or together, a
// drag, the wheel in or out (out also sends the camera home), or nothing; with
// the main camera first in the scene, or only after a board of 200 cards, which
// each look-up of the camera then walks past.
//
// Every frame starts from the same camera, away from home and within its
// bounds, so that each one does its gesture's whole work instead of settling on
// a bound after a few frames.
#include "support/TestWorld.h"

#include "camera/ZoomInZoomOut.h"
#include "engine/Camera.h"
#include "engine/UiButton.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace pap {
namespace {

enum class Gesture { None, PinchApart, PinchTogether, Drag, WheelIn, WheelOut };

constexpr Vec3 startPosition{1, 1, -10};
constexpr float startSize = 4;
constexpr Vec2 pressedAt{700, 450};

FrameInput inputFor(Gesture gesture) {
    FrameInput in;
    switch (gesture) {
    case Gesture::None:
        break;
    case Gesture::PinchApart:
        in.touches = {{{600, 400}, {-0.5f, 0}}, {{680, 400}, {0.5f, 0}}};
        break;
    case Gesture::PinchTogether:
        in.touches = {{{600, 400}, {0.5f, 0}}, {{680, 400}, {-0.5f, 0}}};
        break;
    case Gesture::Drag:
        in.mouseHeld = true;
        in.pointer = pressedAt + Vec2{-40, -20};
        break;
    case Gesture::WheelIn:
        in.wheel = 0.5f;
        break;
    case Gesture::WheelOut:
        in.wheel = -0.5f;
        break;
    }
    return in;
}

void CameraFrame(benchmark::State& state) {
    const auto gesture = static_cast<Gesture>(state.range(0));
    const int cards = static_cast<int>(state.range(1));
    test::TestWorld world;
    auto& board = world.engine.createRoot("Level100Mode");
    for (int i = 0; i < cards; ++i) board.addChild("card" + std::to_string(i)).addComponent<UiButton>();
    auto& cameraObject = world.engine.createRoot("Main Camera");
    auto& camera = cameraObject.addComponent<Camera>();
    auto& zoom = world.engine.createRoot("Zoom").addComponent<ZoomInZoomOut>();
    const auto toStart = [&] {
        cameraObject.setPosition(startPosition);
        camera.orthographicSize = startSize;
    };
    // A drag holds on to where it was pressed, one frame before it moves.
    toStart();
    FrameInput press;
    press.mouseDown = press.mouseHeld = true;
    press.pointer = pressedAt;
    world.engine.step(press);
    toStart();
    world.engine.step(inputFor(gesture)); // the frame's input, and every Start done

    for (auto _ : state) {
        toStart();
        zoom.Update();
        benchmark::DoNotOptimize(cameraObject.localPosition);
        benchmark::DoNotOptimize(camera.orthographicSize);
    }
    if (&world.engine.requireMainCamera() != &camera) state.SkipWithError("another camera is the main one");
    // What the last frame did to the camera.
    state.counters["sizeChange"] = camera.orthographicSize - startSize;
    const Vec3 moved = cameraObject.position() - startPosition;
    state.counters["moved"] = std::hypot(moved.x, moved.y);
    if (gesture != Gesture::None && camera.orthographicSize == startSize &&
        cameraObject.position() == startPosition)
        state.SkipWithError("the gesture did not move the camera");
}
BENCHMARK(CameraFrame)
    ->ArgNames({"gesture", "cardsBeforeCamera"})
    ->ArgsProduct({{0, 1, 2, 3, 4, 5}, {0, 200}})
    ->Unit(benchmark::kNanosecond);

} // namespace
} // namespace pap

BENCHMARK_MAIN();
