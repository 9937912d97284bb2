#include "sound/SoundSynth.h"

#include "engine/Random.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

namespace pap {

namespace {

constexpr double twoPi = 2 * std::numbers::pi;

// Scales the samples so that the loudest one reaches peak.
void normalise(std::vector<float>& samples, float peak) {
    float loudest = 0;
    for (float s : samples) loudest = std::max(loudest, std::abs(s));
    if (loudest <= 0) return;
    const float gain = peak / loudest;
    for (float& s : samples) s *= gain;
}

// A short fade at both ends, so that no sound starts or stops with a click.
void softenEnds(std::vector<float>& samples, int rate) {
    const std::size_t n = std::min(samples.size() / 2, static_cast<std::size_t>(rate / 200));
    for (std::size_t i = 0; i < n; ++i) {
        const float g = static_cast<float>(i) / static_cast<float>(n);
        samples[i] *= g;
        samples[samples.size() - 1 - i] *= g;
    }
}

// A two-pole band-pass filter (constant peak gain), for shaping noise.
class BandPass {
public:
    BandPass(double centreHz, double q, int rate) { tune(centreHz, q, rate); }
    // New settings, keeping what the filter holds, for a sweeping tone.
    void tune(double centreHz, double q, int rate) {
        const double w = twoPi * centreHz / rate;
        const double alpha = std::sin(w) / (2 * q);
        const double a0 = 1 + alpha;
        b0_ = alpha / a0;
        b2_ = -alpha / a0;
        a1_ = -2 * std::cos(w) / a0;
        a2_ = (1 - alpha) / a0;
    }
    double operator()(double x) {
        const double y = b0_ * x + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

private:
    double b0_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

} // namespace

std::vector<float> SoundSynth::matchChime() const {
    // C6, E6, G6, C7: a rising major chord, one note after another.
    const double notes[] = {1046.50, 1318.51, 1567.98, 2093.00};
    const double noteGap = 0.075;
    const double length = 1.2;
    std::vector<float> out(static_cast<std::size_t>(length * rate_), 0.f);
    for (int n = 0; n < 4; ++n) {
        const double f = notes[n];
        const auto start = static_cast<std::size_t>(n * noteGap * rate_);
        const double level = n == 3 ? 1.0 : 0.8;
        for (std::size_t i = start; i < out.size(); ++i) {
            const double t = static_cast<double>(i - start) / rate_;
            const double attack = std::min(1.0, t / 0.004);
            // A bell: the tone and two harmonics ring on, a bright partial dies fast.
            const double body = std::sin(twoPi * f * t) + 0.3 * std::sin(twoPi * 2 * f * t) +
                                0.08 * std::sin(twoPi * 3 * f * t);
            const double shimmer = 0.25 * std::sin(twoPi * 2.76 * f * t) * std::exp(-t / 0.06);
            out[i] += static_cast<float>(level * attack * (body * std::exp(-t / 0.32) + shimmer));
        }
    }
    normalise(out, 0.6f);
    softenEnds(out, rate_);
    return out;
}

std::vector<float> SoundSynth::applause() const {
    const double length = 2.8;
    const int claps = 420;
    const double clapLength = 0.07;
    std::vector<float> out(static_cast<std::size_t>(length * rate_), 0.f);
    std::mt19937 random(20240611u);
    const auto unit = [&random] { return uniformFraction(random); };
    const auto clapSamples = static_cast<std::size_t>(clapLength * rate_);
    for (int c = 0; c < claps; ++c) {
        // Claps come densest in the middle: the crowd joins in, then stops one by one.
        double at = 0;
        do at = unit() * (length - clapLength);
        while (unit() > std::min({1.0, at / 0.25, (length - clapLength - at) / 0.9}));
        const auto start = static_cast<std::size_t>(at * rate_);
        // One draw after the other: the order of a call's arguments is the compiler's.
        const double pitch = 700 + 1800 * unit();
        const double width = 1.2 + unit();
        BandPass tone(pitch, width, rate_);
        const double loudness = 0.35 + 0.65 * unit();
        const double decay = 0.006 + 0.010 * unit();
        for (std::size_t i = 0; i < clapSamples && start + i < out.size(); ++i) {
            const double t = static_cast<double>(i) / rate_;
            const double envelope = std::min(1.0, t / 0.0008) * std::exp(-t / decay);
            out[start + i] += static_cast<float>(loudness * envelope * tone(2 * unit() - 1));
        }
    }
    normalise(out, 0.55f);
    softenEnds(out, rate_);
    return out;
}

std::vector<float> SoundSynth::turn() const {
    const double length = 0.12;
    std::vector<float> out(static_cast<std::size_t>(length * rate_), 0.f);
    std::mt19937 random(7u);
    const auto noise = [&random] { return 2 * uniformFraction(random) - 1; };
    BandPass band(500, 2.0, rate_);
    double soft = 0; // the noise, gently low-passed so the swish is not hissy
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate_;
        const double p = t / length;
        // A swish whose pitch rises as the card turns, with a soft round tick under it.
        band.tune(500 + 1500 * p, 2.0, rate_);
        soft = 0.6 * soft + 0.4 * noise();
        const double swish = band(soft) * std::sin(std::numbers::pi * p);
        const double tick = 0.5 * std::sin(twoPi * 660 * t) * std::exp(-t / 0.015);
        out[i] = static_cast<float>(swish * 4 + tick);
    }
    normalise(out, 0.22f);
    softenEnds(out, rate_);
    return out;
}

std::vector<float> SoundSynth::locked() const {
    const double length = 0.3;
    const double knocks[] = {0.0, 0.13}; // start times; the second knock is a little lower
    std::vector<float> out(static_cast<std::size_t>(length * rate_), 0.f);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate_;
        double v = 0;
        for (int k = 0; k < 2; ++k) {
            const double u = t - knocks[k];
            if (u < 0) continue;
            const double pitch = k == 0 ? 330 : 262;
            // A round, woody knock: a low tone and its fifth, fading fast.
            v += (std::sin(twoPi * pitch * u) + 0.35 * std::sin(twoPi * pitch * 1.5 * u)) *
                 std::exp(-u / 0.04);
        }
        out[i] = static_cast<float>(v);
    }
    normalise(out, 0.3f);
    softenEnds(out, rate_);
    return out;
}

std::vector<float> SoundSynth::miss() const {
    // Two low, round notes that fall a small step (G4 to E4), like a gentle
    // "oh-oh": it tells the child the pair is not one without scolding.
    const double noteLength = 0.16;
    const double length = 2 * noteLength + 0.18;
    std::vector<float> out(static_cast<std::size_t>(length * rate_), 0.f);
    const double notes[] = {392.0, 329.63};
    for (int n = 0; n < 2; ++n) {
        const double start = n * noteLength;
        for (std::size_t i = static_cast<std::size_t>(start * rate_); i < out.size(); ++i) {
            const double t = static_cast<double>(i) / rate_ - start;
            // A quick swell and a soft fall, no sharp edge; a quiet octave for warmth.
            const double envelope = (1 - std::exp(-t / 0.008)) * std::exp(-t / 0.06);
            const double tone = std::sin(twoPi * notes[n] * t) + 0.25 * std::sin(twoPi * 2 * notes[n] * t);
            out[i] += static_cast<float>(envelope * tone);
        }
    }
    normalise(out, 0.18f);
    softenEnds(out, rate_);
    return out;
}

std::vector<std::uint8_t> SoundSynth::toWav(const std::vector<float>& samples, int sampleRate) {
    std::vector<std::uint8_t> wav;
    const auto put = [&wav](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) wav.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    const auto tag = [&wav](const char* t) {
        for (int i = 0; i < 4; ++i) wav.push_back(static_cast<std::uint8_t>(t[i]));
    };
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    wav.reserve(44 + dataBytes);
    tag("RIFF");
    put(36 + dataBytes, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(1, 2); // PCM
    put(1, 2); // mono
    put(static_cast<std::uint32_t>(sampleRate), 4);
    put(static_cast<std::uint32_t>(sampleRate * 2), 4);
    put(2, 2);
    put(16, 2);
    tag("data");
    put(dataBytes, 4);
    for (float s : samples) {
        const auto v = static_cast<std::int16_t>(std::lround(std::clamp(s, -1.f, 1.f) * 32767));
        put(static_cast<std::uint16_t>(v), 2);
    }
    return wav;
}

} // namespace pap
