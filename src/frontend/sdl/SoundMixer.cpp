/*
 * Adds mono sounds into stereo from a fixed set of voices, each a pointer to the caller's samples
 * and the place reached in them. Nothing here takes a lock, so calls from different threads must
 * be kept apart by the caller.
 */
#include "frontend/sdl/SoundMixer.h"

#include <algorithm>

namespace pap {

bool SoundMixer::play(const std::vector<std::int16_t>& samples) {
    if (samples.empty()) return true;
    // The lowest free voice, so that sounds are always added in the same order.
    const auto free = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.samples; });
    if (free == voices_.end()) return false;
    *free = {&samples, 0};
    return true;
}

bool SoundMixer::playing() const {
    return std::any_of(voices_.begin(), voices_.end(), [](const Voice& v) { return v.samples; });
}

void SoundMixer::mix(std::int16_t* out, std::size_t frames) {
    std::fill(out, out + 2 * frames, std::int16_t{0});
    for (Voice& voice : voices_) {
        if (!voice.samples) continue;
        const std::vector<std::int16_t>& samples = *voice.samples;
        // A busy voice has next below its size, since empty sounds take no voice and finished ones
        // are freed, so the subtraction cannot wrap.
        const std::size_t n = std::min(frames, samples.size() - voice.next);
        for (std::size_t i = 0; i < n; ++i) {
            const int s = samples[voice.next + i];
            for (int side = 0; side < 2; ++side) {
                std::int16_t& o = out[2 * i + side];
                // Held after each sound, so order counts: 30000, 10000 and -10000 give 22767, not
                // 30000.
                o = static_cast<std::int16_t>(std::clamp(o + s, -32768, 32767));
            }
        }
        voice.next += n;
        if (voice.next == samples.size()) voice = {};
    }
}

void SoundMixer::stop(const std::vector<std::int16_t>& samples) {
    for (Voice& voice : voices_)
        if (voice.samples == &samples) voice = {};
}

} // namespace pap
