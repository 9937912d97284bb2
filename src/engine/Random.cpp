#include "engine/Random.h"

namespace pap {

namespace {

// Every 64-bit tick count seeds a generator of its own: both halves go through
// the standard's seed sequence, whose mixing is fixed word for word.
std::mt19937 generatorFor(std::uint64_t tickCount) {
    std::seed_seq seeds{static_cast<std::uint32_t>(tickCount), static_cast<std::uint32_t>(tickCount >> 32)};
    return std::mt19937(seeds);
}

} // namespace

int SeededRandom::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // The width of any int range fits 32 bits unsigned.
    const auto width = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(uniformBelow(width, gen_)));
}

float SeededRandom::Value() {
    // Both ends included, as the engine's float draw is: 2^24 + 1 equally likely steps.
    constexpr std::uint32_t steps = 1u << 24;
    return static_cast<float>(uniformBelow(steps + 1, gen_)) / static_cast<float>(steps);
}

RuntimeRandom::RuntimeRandom(std::uint64_t tickCount) : gen_(generatorFor(tickCount)) {}

int RuntimeRandom::Next(int n) {
    if (n <= 1) return 0;
    return static_cast<int>(uniformBelow(static_cast<std::uint32_t>(n), gen_));
}

} // namespace pap
