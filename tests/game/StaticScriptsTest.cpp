/*
 * Checks the shuffle of lists against draws that are fixed in advance, then against the runtime
 * generator seeded by the world's clock. ShuffleWith takes its generator as an argument, so
 * ScriptedDraws can stand in for RuntimeRandom and show which bounds were asked for. The later
 * tests rely on the clock moving only when frames are run.
 */
#include "game/StaticScripts.h"

#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <deque>
#include <numeric>

namespace pap::test {
namespace {

// Hands out the draws a test gives it and records every bound it was asked for.
struct ScriptedDraws {
    // Must hold at least as many draws as the shuffle takes, since front() on an empty deque is
    // undefined.
    std::deque<int> values;
    std::vector<int> bounds;
    int Next(int n) {
        bounds.push_back(n);
        const int v = values.front();
        values.pop_front();
        return v;
    }
};

std::vector<int> iota(int n) {
    std::vector<int> v(static_cast<std::size_t>(n));
    std::iota(v.begin(), v.end(), 0);
    return v;
}

TEST(Shuffle, ShortListsDrawNothing) {
    for (int n : {0, 1}) {
        auto list = iota(n);
        ScriptedDraws draws;
        StaticScripts::ShuffleWith(list, draws);
        EXPECT_EQ(list, iota(n));
        EXPECT_TRUE(draws.bounds.empty());
    }
}

TEST(Shuffle, TwoElementsSwapOnlyWhenZeroIsDrawn) {
    struct Case {
        int draw;
        std::vector<int> expected;
    };
    // A draw of 0 swaps index 1 with index 0; a draw of 1 swaps index 1 with itself.
    for (const Case& c : {Case{0, {1, 0}}, Case{1, {0, 1}}}) {
        auto list = iota(2);
        ScriptedDraws draws{{c.draw}, {}};
        StaticScripts::ShuffleWith(list, draws);
        EXPECT_EQ(list, c.expected) << "draw " << c.draw;
        EXPECT_EQ(draws.bounds, std::vector<int>{2});
    }
}

TEST(Shuffle, DrawsOncePerPositionFromTheEnd) {
    auto list = iota(5); // 0 1 2 3 4
    ScriptedDraws draws{{1, 3, 0, 0}, {}};
    StaticScripts::ShuffleWith(list, draws);
    // n=5: k=1 swaps 1,4 -> 0 4 2 3 1; n=4: k=3 stays; n=3: k=0 swaps 0,2 -> 2 4 0 3 1;
    // n=2: k=0 swaps 0,1 -> 4 2 0 3 1.
    EXPECT_EQ(list, (std::vector<int>{4, 2, 0, 3, 1}));
    EXPECT_EQ(draws.bounds, (std::vector<int>{5, 4, 3, 2}));
}

TEST(Shuffle, UsesTheRuntimeGeneratorSeededWithTheTickCount) {
    TestWorld world;
    world.frames(7); // 116 ms
    auto list = iota(20);
    StaticScripts::Shuffle(list, world.engine.runtimeTickCount());
    auto expected = iota(20);
    // Seven frames of 1/60 s are 116.67 ms, cut to 116; a change of frame length needs a new seed
    // here.
    RuntimeRandom generator(116);
    StaticScripts::ShuffleWith(expected, generator);
    EXPECT_EQ(list, expected);
    // Without this, a shuffle that did nothing would pass, as both lists would still be equal.
    EXPECT_NE(list, iota(20));
}

TEST(Shuffle, SameMillisecondSameLengthSamePermutation) {
    TestWorld world;
    world.frames(3);
    auto numbers = iota(12);
    PictureList pictures;
    for (int i = 0; i < 12; ++i)
        pictures.add(std::make_shared<Picture>("p" + std::to_string(i), PictureLook{}));
    const auto original = pictures.items();
    StaticScripts::Shuffle(numbers, world.engine.runtimeTickCount());
    StaticScripts::Shuffle(pictures, world.engine.runtimeTickCount());
    // The shuffled numbers are a map: numbers[i] is the old index of what now stands at i.
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(pictures.items()[static_cast<std::size_t>(i)],
                  original[static_cast<std::size_t>(numbers[i])]);

    // In another millisecond the permutation is another one.
    bool differs = false;
    // Two seeds may give one permutation by chance, so up to five later ticks are tried and one
    // difference is enough.
    for (int f = 0; f < 5 && !differs; ++f) {
        world.frames(1);
        auto again = iota(12);
        StaticScripts::Shuffle(again, world.engine.runtimeTickCount());
        differs = again != numbers;
    }
    EXPECT_TRUE(differs);
}

} // namespace
} // namespace pap::test
