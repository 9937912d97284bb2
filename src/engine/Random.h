#pragma once

#include <cstdint>
#include <random>

namespace pap {

// A number drawn uniformly from [0, bound) out of a source of uniform 32-bit
// words (bound above 0; 0 for a bound of 0 or 1, without a draw). The same words
// give the same numbers with every compiler and standard library, which
// std::uniform_int_distribution does not promise, so a seed deals the same
// boards everywhere. Multiply-and-shift keeps the high word of word * bound; the
// few low words that would favour some results are drawn again (Lemire's method),
// so no result is more likely than another.
template <class NextWord> std::uint32_t uniformBelow(std::uint32_t bound, NextWord&& nextWord) {
    if (bound <= 1) return 0;
    auto product = std::uint64_t{static_cast<std::uint32_t>(nextWord())} * bound;
    if (static_cast<std::uint32_t>(product) < bound) {
        // 2^32 mod bound: the count of low words that would be one result too many.
        const std::uint32_t excess = static_cast<std::uint32_t>(-bound) % bound;
        while (static_cast<std::uint32_t>(product) < excess)
            product = std::uint64_t{static_cast<std::uint32_t>(nextWord())} * bound;
    }
    return static_cast<std::uint32_t>(product >> 32);
}

// A fraction in [0, 1) made of one uniform 32-bit word, the same with every
// standard library (std::uniform_real_distribution's draws are not).
template <class NextWord> double uniformFraction(NextWord&& nextWord) {
    return static_cast<double>(static_cast<std::uint32_t>(nextWord())) / 4294967296.0;
}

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
// the millisecond tick count, so two shuffles in one millisecond draw the same
// numbers.
class RuntimeRandom {
public:
    RuntimeRandom(); // seeded from TickCount()
    explicit RuntimeRandom(std::uint64_t tickCount);
    // Uniform integer in [0, n); 0 when n is 1 or less.
    int Next(int n);

private:
    std::mt19937 gen_;
};

// The millisecond tick count of the engine running on this thread (0 when none).
std::uint64_t TickCount();

class Engine;
// The engine whose clock TickCount reads; the engine sets itself when it steps.
void setTickCountSource(const Engine* engine);

} // namespace pap
