#include "platform/Random.h"

#include "platform/Engine.h"

namespace pap {

namespace {
thread_local const Engine* runningEngine = nullptr;
}

// The engine that last stepped on this thread supplies the tick count.
void setTickCountSource(const Engine* engine) {
    runningEngine = engine;
}

std::int64_t TickCount() {
    return runningEngine ? runningEngine->tickCountMs() : 0;
}

int SeededRandom::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(gen_);
}

float SeededRandom::Value() {
    // Both ends included, as the engine's float draw is: 2^24 + 1 equally likely steps.
    constexpr std::uint32_t steps = 1u << 24;
    const auto k = std::uniform_int_distribution<std::uint32_t>(0, steps)(gen_);
    return static_cast<float>(k) / static_cast<float>(steps);
}

RuntimeRandom::RuntimeRandom() : gen_(static_cast<std::uint32_t>(TickCount())) {}

int RuntimeRandom::Next(int n) {
    if (n <= 1) return 0;
    return std::uniform_int_distribution<int>(0, n - 1)(gen_);
}

} // namespace pap
