#include "frontend/sdl/SoundBank.h"

#include "frontend/sdl/SoundSynth.h"

#include <algorithm>
#include <cmath>

namespace pap {

SoundBank::SoundBank(int sampleRate)
    : rate_(sampleRate), made_(std::async(std::launch::async, &SoundBank::make, sampleRate).share()) {}

SoundBank::Sounds SoundBank::make(int sampleRate) {
    const SoundSynth synth(sampleRate);
    return {{"match", toPcm16(synth.matchChime())},
            {"applause", toPcm16(synth.applause())},
            {"turn", toPcm16(synth.turn())}};
}

SoundBank::Samples SoundBank::toPcm16(const std::vector<float>& samples) {
    Samples out(samples.size());
    std::transform(samples.begin(), samples.end(), out.begin(), [](float s) {
        return static_cast<std::int16_t>(std::lround(std::clamp(s, -1.f, 1.f) * 32767));
    });
    return out;
}

} // namespace pap
