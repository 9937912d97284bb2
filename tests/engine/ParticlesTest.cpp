/*
 * Checks how Particles turns an effect's age, seed and area into sprites, with no engine and no
 * clock. Each test fills an Effect by hand, sets its age itself and reads the sprites of that
 * moment through one helper, so that two ages can be compared directly. Playing once, looping and
 * reseeding are tried by changing fields of the same effect.
 */
#include "engine/Particles.h"

#include <gtest/gtest.h>

namespace pap {
namespace {

std::vector<ParticleSprite> at(const Particles::Effect& e) {
    std::vector<ParticleSprite> out;
    Particles::spritesOf(e, out);
    return out;
}

// An empty list gives 0 instead of dividing by zero. That 0 would also pass for a burst still at
// its centre, so the caller first makes sure that its starting list is not empty.
float meanDistance(const std::vector<ParticleSprite>& sprites, Vec2 centre) {
    float sum = 0;
    for (const auto& s : sprites) sum += (s.centre - centre).length();
    return sprites.empty() ? 0 : sum / sprites.size();
}

TEST(Particles, StarsBurstOutwardFadeAndEndWithTheirPlay) {
    Particles::Effect e{"stars", {640, 400}, {128, 128}, 0, 1.0, false, 42};
    const auto start = at(e);
    ASSERT_FALSE(start.empty());
    e.age = 0.3;
    const auto early = at(e);
    e.age = 0.9;
    const auto late = at(e);
    EXPECT_LT(meanDistance(start, e.centre), 1);
    EXPECT_GT(meanDistance(early, e.centre), 20);
    EXPECT_GT(meanDistance(late, e.centre), meanDistance(early, e.centre));
    for (const auto& s : early) EXPECT_FLOAT_EQ(s.color.a, 1);
    for (const auto& s : late) EXPECT_LT(s.color.a, 0.5f);
    e.age = 1.0;
    EXPECT_TRUE(at(e).empty());
    e.loop = true;
    e.age = 1.3;
    EXPECT_FALSE(at(e).empty()); // a looping effect bursts again
}

TEST(Particles, TheSameAgeGivesTheSameParticlesAndAnotherSeedOthers) {
    Particles::Effect e{"stars", {0, 0}, {100, 100}, 0.4, 1.0, false, 1};
    const auto a = at(e), b = at(e);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].centre, b[i].centre);
    e.seed = 2;
    const auto c = at(e);
    EXPECT_NE(a[0].centre, c[0].centre);
}

TEST(Particles, ConfettiFallsAcrossItsArea) {
    Particles::Effect e{"confetti", {640, 400}, {1280, 800}, 0.5, 3.0, true, 9};
    const auto now = at(e);
    ASSERT_GT(now.size(), 40u);
    e.age = 0.6;
    const auto later = at(e);
    ASSERT_EQ(now.size(), later.size());
    int fell = 0;
    for (std::size_t i = 0; i < now.size(); ++i) {
        fell += later[i].centre.y > now[i].centre.y;
        EXPECT_GE(now[i].centre.x, -60.f);
        EXPECT_LE(now[i].centre.x, 1340.f);
        EXPECT_EQ(now[i].shape, ParticleSprite::Shape::Paper);
    }
    // With 41 papers, the fewest let through above, the bound is 41 * 9 / 10 = 36 in whole
    // numbers, so at least 37 must have fallen.
    EXPECT_GT(fell, static_cast<int>(now.size() * 9 / 10)); // all but those starting over at the top
    // A single play lets every paper fall through once.
    e.loop = false;
    e.age = 100;
    EXPECT_TRUE(at(e).empty());
}

} // namespace
} // namespace pap
