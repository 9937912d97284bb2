#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace pap {

// Mixes the sounds that play at once into 16-bit stereo: each sound is mono and
// goes to both sides, and the sounds are added one after another, each sum held
// within 16 bits. At most 16 sounds play at once; one more is skipped.
class SoundMixer {
public:
    static constexpr std::size_t voices = 16;

    // Starts a sound; false when every voice is busy. The samples must stay
    // alive until the sound has finished or the mixer is cleared.
    bool play(const std::vector<std::int16_t>& samples);
    // Stops every voice that plays these samples (a spoken name cut by the next,
    // or samples about to go).
    void stop(const std::vector<std::int16_t>& samples);
    // Fills frames of interleaved left/right samples and moves the sounds on.
    void mix(std::int16_t* out, std::size_t frames);
    bool playing() const;
    void clear() { voices_ = {}; }

private:
    struct Voice {
        const std::vector<std::int16_t>* samples = nullptr;
        std::size_t next = 0;
    };
    std::array<Voice, voices> voices_{};
};

} // namespace pap
