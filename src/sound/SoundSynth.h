#pragma once

#include <cstdint>
#include <vector>

namespace pap {

// The game's sounds, made from code at start-up (no sound files to license).
// Mono samples in -1 to 1 at the given rate; the same rate gives the same
// samples every time.
class SoundSynth {
public:
    explicit SoundSynth(int sampleRate) : rate_(sampleRate) {}

    // A bright, friendly chime for a found pair: a rising major arpeggio of
    // bell-like notes.
    std::vector<float> matchChime() const;
    // Many people clapping for a won level: some hundreds of claps that swell
    // in, go on and fade out.
    std::vector<float> applause() const;
    // A soft, short swish for a card that starts to turn.
    std::vector<float> turn() const;
    // Two soft, low knocks for a tap on a level that is still locked: a
    // friendly "not yet", never a buzzer.
    std::vector<float> locked() const;
    // A soft, falling pair of low notes for a miss, as its cards turn back.
    std::vector<float> miss() const;

    int sampleRate() const { return rate_; }

    // Samples as a 16-bit mono WAV file in memory, for SDL_mixer to load.
    static std::vector<std::uint8_t> toWav(const std::vector<float>& samples, int sampleRate);

private:
    int rate_;
};

} // namespace pap
