#include "sound/SoundSynth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace pap {
namespace {

constexpr int rate = 48000;

float peak(const std::vector<float>& s) {
    float p = 0;
    for (float v : s) p = std::max(p, std::abs(v));
    return p;
}

double rms(const std::vector<float>& s, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    to = std::min(to, s.size());
    double sum = 0;
    for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
    return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0;
}

// Crossings of zero per second: a rough measure of how high a sound is.
double crossingsPerSecond(const std::vector<float>& s) {
    int crossings = 0;
    for (std::size_t i = 1; i < s.size(); ++i) crossings += (s[i - 1] < 0) != (s[i] < 0);
    return crossings * static_cast<double>(rate) / static_cast<double>(s.size());
}

// Onsets: 5 ms windows much louder than the 10 ms before them.
int onsets(const std::vector<float>& s) {
    const std::size_t w = rate / 200;
    int n = 0;
    for (std::size_t i = 2 * w; i + w < s.size(); i += w)
        if (rms(s, i, i + w) > 1.6 * rms(s, i - 2 * w, i) + 0.01) ++n;
    return n;
}

TEST(SoundSynth, EverySoundIsCleanQuietAtItsEndsAndNeverClips) {
    const SoundSynth synth(rate);
    for (const auto& sound :
         {synth.matchChime(), synth.applause(), synth.turn(), synth.locked(), synth.miss()}) {
        ASSERT_FALSE(sound.empty());
        EXPECT_LE(peak(sound), 0.7f);
        EXPECT_GT(peak(sound), 0.1f);
        EXPECT_LT(std::abs(sound.front()), 1e-3f); // no click at the start
        EXPECT_LT(std::abs(sound.back()), 1e-3f);  // nor at the end
        for (float v : sound) ASSERT_TRUE(std::isfinite(v));
    }
}

TEST(SoundSynth, TheChimeIsBrightAndRings) {
    const auto chime = SoundSynth(rate).matchChime();
    EXPECT_NEAR(chime.size() / static_cast<double>(rate), 1.2, 0.05);
    EXPECT_GT(crossingsPerSecond(chime), 1500); // above 750 Hz: a high, bright sound
    // It rings on and dies away, with no silence in the middle.
    EXPECT_GT(rms(chime, rate / 10, rate / 5), 0.1);
    EXPECT_GT(rms(chime, rate / 2, rate * 6 / 10), 0.01);
    EXPECT_LT(rms(chime, chime.size() - rate / 10), rms(chime, rate / 10, rate / 5) / 10);
}

TEST(SoundSynth, TheApplauseIsManySeparateClaps) {
    const auto applause = SoundSynth(rate).applause();
    EXPECT_GT(applause.size(), static_cast<std::size_t>(2 * rate));
    EXPECT_GT(onsets(applause), 40);
    // Steady noise of the same length has hardly any.
    std::vector<float> noise(applause.size());
    std::uint32_t x = 1;
    for (float& v : noise) v = ((x = x * 1664525u + 1013904223u) >> 8) / 8388608.f - 1;
    EXPECT_LT(onsets(noise), 5);
    // It swells in and fades out: the middle is louder than the ends.
    const std::size_t n = applause.size();
    EXPECT_GT(rms(applause, n * 4 / 10, n * 6 / 10), 1.5 * rms(applause, n * 9 / 10));
    EXPECT_GT(rms(applause, n * 4 / 10, n * 6 / 10), 1.5 * rms(applause, 0, n / 20));
}

TEST(SoundSynth, TheMissIsShortLowAndSofterThanTheChime) {
    const SoundSynth synth(rate);
    const auto miss = synth.miss();
    const auto chime = synth.matchChime();
    // Over before the cards have turned back, so it never runs into the next try.
    EXPECT_LT(miss.size(), static_cast<std::size_t>(rate * 6 / 10));
    EXPECT_LT(peak(miss), peak(chime));
    EXPECT_LT(rms(miss), rms(chime));
    // Low and round, not a buzzer: no more crossings than a tone under 500 Hz has.
    EXPECT_LT(crossingsPerSecond(miss), 1000);
    // Two notes, each with its own start.
    EXPECT_EQ(onsets(miss), 2);
    // The second note is lower than the first: it falls.
    const auto half = miss.size() * 16 / 50;
    const std::vector<float> first(miss.begin(), miss.begin() + static_cast<long>(half));
    const std::vector<float> second(miss.begin() + static_cast<long>(half), miss.end());
    EXPECT_GT(crossingsPerSecond(first), crossingsPerSecond(second));
}

TEST(SoundSynth, TheTurnSoundIsShortAndSofterThanTheChime) {
    const SoundSynth synth(rate);
    const auto turn = synth.turn();
    EXPECT_LT(turn.size(), static_cast<std::size_t>(rate / 5)); // a card turns in a quarter of a second
    EXPECT_LT(peak(turn), peak(synth.matchChime()) / 2);
}

TEST(SoundSynth, TheLockedSoundIsTwoLowSoftKnocks) {
    const SoundSynth synth(rate);
    const auto locked = synth.locked();
    EXPECT_LT(locked.size(), static_cast<std::size_t>(rate / 2));
    EXPECT_LT(crossingsPerSecond(locked), 1000); // below 500 Hz: low, nothing shrill
    EXPECT_LT(peak(locked), peak(synth.matchChime()));
    // Two knocks with a near silence between them.
    const auto at = [](double seconds) { return static_cast<std::size_t>(seconds * rate); };
    const double gap = rms(locked, at(0.10), at(0.125));
    EXPECT_GT(rms(locked, at(0.0), at(0.04)), 4 * gap);
    EXPECT_GT(rms(locked, at(0.13), at(0.17)), 4 * gap);
}

TEST(SoundSynth, TheSameRateGivesTheSameSounds) {
    EXPECT_EQ(SoundSynth(rate).applause(), SoundSynth(rate).applause());
    EXPECT_NE(SoundSynth(44100).matchChime().size(), SoundSynth(rate).matchChime().size());
}

TEST(SoundSynth, WavHoldsTheSamplesAsSixteenBitMono) {
    const std::vector<float> samples{0, 0.5f, -0.5f, 1, -1, 2};
    const auto wav = SoundSynth::toWav(samples, 22050);
    ASSERT_EQ(wav.size(), 44 + samples.size() * 2);
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 12), "WAVE");
    const auto u16 = [&](std::size_t at) { return wav[at] | (wav[at + 1] << 8); };
    const auto u32 = [&](std::size_t at) { return u16(at) | (u16(at + 2) << 16); };
    EXPECT_EQ(u16(22), 1);     // one channel
    EXPECT_EQ(u32(24), 22050); // the rate
    EXPECT_EQ(u16(34), 16);    // bits per sample
    EXPECT_EQ(u32(40), 12);    // data bytes
    const auto sample = [&](int i) { return static_cast<std::int16_t>(u16(44 + 2 * i)); };
    EXPECT_EQ(sample(1), 16384);
    EXPECT_EQ(sample(2), -16384);
    EXPECT_EQ(sample(3), 32767);
    EXPECT_EQ(sample(4), -32767);
    EXPECT_EQ(sample(5), 32767); // beyond the range: clipped, not wrapped
}

} // namespace
} // namespace pap
