#include "engine/Random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <stdexcept>
#include <vector>

namespace pap {
namespace {

// Hands out the words a test chose, and counts them.
struct Words {
    std::deque<std::uint32_t> left;
    int drawn = 0;
    std::uint32_t operator()() {
        if (left.empty()) throw std::logic_error("more words drawn than the test gave");
        ++drawn;
        const std::uint32_t w = left.front();
        left.pop_front();
        return w;
    }
};

TEST(UniformBelow, MapsKnownWordsToKnownNumbers) {
    struct Case {
        std::uint32_t bound;
        std::vector<std::uint32_t> words;
        std::uint32_t expected;
        int drawn;
    };
    const Case cases[] = {
        {0, {}, 0, 0},                     // nothing to choose: no draw
        {1, {}, 0, 0},                     //
        {2, {0x7fffffffu}, 0, 1},          // the lower half of the words gives 0
        {2, {0x80000000u}, 1, 1},          // the upper half 1
        {10, {0xffffffffu}, 9, 1},         // the top word gives the top number
        {10, {0x1999999bu}, 1, 1},         // the 1s start near 2^32 / 10
        {10, {0x19999999u}, 0, 1},         //
        {3, {0x55555555u}, 0, 1},          // 3 * 0x55555555 = 2^32 - 1
        {3, {0x55555556u}, 1, 1},          // low word 2: kept, as only low word 0 is extra
        {3, {0u, 1u}, 0, 2},               // 2^32 mod 3 = 1 low word too many: word 0 is drawn again
        {10, {0x1999999au, 0u, 1u}, 0, 3}, // 2^32 mod 10 = 6: low words 4 and 0 are drawn again
        {0xffffffffu, {0u, 0xffffffffu}, 0xfffffffeu, 2},
        {0x80000001u, {0u, 1u}, 0, 2}, // nearly half the low words are extra here
        {0x80000001u, {0xfffffffeu}, 0x7fffffffu, 1},
    };
    for (const Case& c : cases) {
        Words words{{c.words.begin(), c.words.end()}};
        EXPECT_EQ(uniformBelow(c.bound, words), c.expected) << "bound " << c.bound;
        EXPECT_EQ(words.drawn, c.drawn) << "bound " << c.bound;
    }
}

TEST(UniformFraction, MapsTheWholeWordRangeOntoZeroToOne) {
    const std::pair<std::uint32_t, double> cases[] = {
        {0u, 0.0}, {0x80000000u, 0.5}, {0x40000000u, 0.25}, {0xffffffffu, 1.0 - 1.0 / 4294967296.0}};
    for (const auto& [word, expected] : cases) {
        Words words{{word}};
        EXPECT_EQ(uniformFraction(words), expected) << word;
    }
}

// Words 0 to 2^16 - 1 spread evenly over the whole word range: each of 7 numbers
// comes up for as many words as any other, give or take the one extra word that
// 2^16 mod 7 leaves over.
TEST(UniformBelow, EvenlySpreadWordsGiveEveryNumberAlike) {
    std::vector<int> counts(7);
    for (std::uint32_t i = 0; i < (1u << 16); ++i) {
        Words words{{(i << 16) | 0x8000u}};
        ++counts[uniformBelow(7, words)];
    }
    for (const int n : counts) EXPECT_NEAR(n, (1 << 16) / 7, 1) << n;
}

// The Mersenne Twister's words and the seed sequence's mixing are fixed by the
// C++ standard, the range draws by this project, so these numbers are the same
// with every compiler and standard library (worked out independently of this
// code, from the standard's algorithms).
TEST(SeededRandom, TheSameSeedDrawsTheSameNumbersEverywhere) {
    SeededRandom random(5489);
    std::vector<int> ints;
    for (int i = 0; i < 6; ++i) ints.push_back(random.Range(0, 100));
    ints.push_back(random.Range(-5, 5));
    ints.push_back(random.Range(INT32_MIN, INT32_MAX));
    EXPECT_EQ(ints, (std::vector<int>{81, 13, 90, 83, 12, 96, 4, -1198149664}));
    EXPECT_FLOAT_EQ(SeededRandom(7).Value(), 1280240.0f / (1 << 24));
    EXPECT_EQ(random.Range(3, 3), 3);
    EXPECT_EQ(random.Range(4, 3), 4);
}

TEST(RuntimeRandom, TheSameTickDrawsTheSameNumbersEverywhere) {
    RuntimeRandom random(std::uint64_t{11} << 32);
    std::vector<int> draws;
    for (const int n : {12, 11, 10, 9, 8, 2}) draws.push_back(random.Next(n));
    EXPECT_EQ(draws, (std::vector<int>{11, 0, 1, 0, 0, 1}));
    EXPECT_EQ(RuntimeRandom(1).Next(1), 0);
}

TEST(RuntimeRandom, TicksThatDifferOnlyInTheirHighHalfSeedDifferentGenerators) {
    std::vector<int> low, high;
    RuntimeRandom a(5), b((std::uint64_t{1} << 32) + 5);
    for (int i = 0; i < 8; ++i) {
        low.push_back(a.Next(1000));
        high.push_back(b.Next(1000));
    }
    EXPECT_NE(low, high);
}

} // namespace
} // namespace pap
