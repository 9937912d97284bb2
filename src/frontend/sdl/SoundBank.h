#pragma once

#include <cstdint>
#include <future>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace pap {

// The game's sounds (those of SoundTable) as 16-bit mono samples at one rate,
// each made the first time it is asked for and kept. Making them is
// real work (the applause alone is hundreds of claps), so none is made at
// start-up: the first one asked for is made then (the turn of a card, a
// fraction of a millisecond), and prepareAll() makes the others on a thread of
// their own, long before a pair is found or a level won.
class SoundBank {
public:
    using Samples = std::vector<std::int16_t>;

    explicit SoundBank(int sampleRate) : rate_(sampleRate) {}
    int sampleRate() const { return rate_; }

    // The samples of a sound of SoundTable; made now unless they are made or
    // being made already (then it waits for them). Any thread may ask.
    const Samples& sound(const std::string& name);
    // Starts making every sound not made yet, on a thread of their own.
    void prepareAll();
    // How many of the sounds are made or being made.
    std::size_t started() const;

    // A sound made on the calling thread.
    static Samples make(const std::string& name, int sampleRate);
    // Samples in -1 to 1 as 16-bit ones, as a 16-bit WAV file holds them.
    static Samples toPcm16(const std::vector<float>& samples);

private:
    std::shared_future<Samples> start(const std::string& name, std::launch how);

    int rate_;
    mutable std::mutex mutex_;
    std::map<std::string, std::shared_future<Samples>> made_;
    std::vector<std::shared_future<void>> background_; // waited for when the bank goes
};

} // namespace pap
