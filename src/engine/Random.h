#pragma once

#include "platform/Uniform.h"

#include <cstdint>
#include <random>

namespace pap {

// The engine's uniform random numbers.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    virtual int Range(int minInclusive, int maxExclusive) = 0;
    // A float in [0, 1], both ends included.
    virtual float Value() = 0;
};

// The engine's numbers from a Mersenne Twister, whose words the C++ standard
// fixes for every seed.
class SeededRandom : public RandomSource {
public:
    explicit SeededRandom(std::uint32_t seed) : gen_(seed) {}
    void reseed(std::uint32_t seed) { gen_.seed(seed); }
    int Range(int minInclusive, int maxExclusive) override;
    float Value() override;

private:
    std::mt19937 gen_;
};

// The runtime's generator behind the shuffle: a new one per shuffle, seeded from
// the millisecond tick count its maker reads from the engine's clock
// (Engine::runtimeTickCount), so two shuffles in one millisecond draw the same
// numbers.
class RuntimeRandom {
public:
    explicit RuntimeRandom(std::uint64_t tickCount);
    // Uniform integer in [0, n); 0 when n is 1 or less.
    int Next(int n);

private:
    std::mt19937 gen_;
};

} // namespace pap
