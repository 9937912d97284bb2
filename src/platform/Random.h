#pragma once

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
// the engine clock's millisecond tick count, so two shuffles in one millisecond
// draw the same numbers and a headless run repeats exactly.
class RuntimeRandom {
public:
    RuntimeRandom(); // seeded from TickCount()
    explicit RuntimeRandom(std::int64_t seed) : gen_(static_cast<std::uint32_t>(seed)) {}
    // Uniform integer in [0, n).
    int Next(int n);

private:
    std::mt19937 gen_;
};

// Milliseconds of the engine clock of the engine running on this thread (0 when none).
std::int64_t TickCount();

class Engine;
// The engine whose clock TickCount reads; the engine sets itself when it steps.
void setTickCountSource(const Engine* engine);

} // namespace pap
