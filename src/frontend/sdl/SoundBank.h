#pragma once

#include <cstdint>
#include <future>
#include <map>
#include <string>
#include <vector>

namespace pap {

// The game's sounds ("match", "applause", "turn") as 16-bit mono samples at one
// rate. Making them takes a good part of a start-up's work (the applause alone is
// hundreds of claps), so a bank makes them on a thread of its own from the moment
// it is created: the window comes up meanwhile, and the first sound waits only if
// it comes before they are done.
class SoundBank {
public:
    using Samples = std::vector<std::int16_t>;
    using Sounds = std::map<std::string, Samples>;

    explicit SoundBank(int sampleRate);
    int sampleRate() const { return rate_; }
    // The sounds by name; waits until they are made.
    const Sounds& sounds() const { return made_.get(); }

    // The same sounds made on the calling thread.
    static Sounds make(int sampleRate);
    // Samples in -1 to 1 as 16-bit ones, as a 16-bit WAV file holds them.
    static Samples toPcm16(const std::vector<float>& samples);

private:
    int rate_;
    std::shared_future<Sounds> made_;
};

} // namespace pap
