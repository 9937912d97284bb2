#pragma once

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace pap {

struct Mp3Error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The second format of the game's voices, for browsers whose audio decoding
// takes no Ogg Opus (older Safari): MP3, mono at the speech's own rate (MPEG-2
// layer III at espeak-ng's 22050 Hz), 32 kb/s on average, with its LAME tag, so that a
// decoder that reads it cuts the encoder's delay and padding as Opus does.
// Made by LAME when the tool is built with PEEKAPAIR_MP3_VOICES; without it
// canWriteMp3() is false and mp3Of throws.
bool canWriteMp3();
std::vector<std::uint8_t> mp3Of(const std::vector<std::int16_t>& speech, int sampleRate);

constexpr int mp3BitsPerSecond = 32000;

} // namespace pap
