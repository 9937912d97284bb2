#include "frontend/sdl/SoundBank.h"

#include "sound/SoundTable.h"

#include <algorithm>
#include <cmath>

namespace pap {

SoundBank::Samples SoundBank::make(const std::string& name, int sampleRate) {
    return toPcm16(SoundTable::samples(name, sampleRate));
}

std::shared_future<SoundBank::Samples> SoundBank::start(const std::string& name, std::launch how) {
    const std::lock_guard lock(mutex_);
    if (auto it = made_.find(name); it != made_.end()) return it->second;
    auto made = std::async(how, &SoundBank::make, name, rate_).share();
    made_.emplace(name, made);
    return made;
}

const SoundBank::Samples& SoundBank::sound(const std::string& name) {
    // A deferred one is made by the first thread that waits for it. The map
    // keeps the shared state, so the samples outlive this copy of the future.
    return start(name, std::launch::deferred).get();
}

void SoundBank::prepareAll() {
    std::vector<std::string> missing;
    {
        const std::lock_guard lock(mutex_);
        for (const auto& name : SoundTable::names())
            if (!made_.contains(name)) missing.push_back(name);
    }
    if (missing.empty()) return;
    // One thread for all of them: they are wanted one by one, not at once.
    auto all = std::async(std::launch::async, [this, missing] {
                   for (const auto& name : missing) sound(name);
               }).share();
    const std::lock_guard lock(mutex_);
    background_.push_back(std::move(all));
}

std::size_t SoundBank::started() const {
    const std::lock_guard lock(mutex_);
    return made_.size();
}

SoundBank::Samples SoundBank::toPcm16(const std::vector<float>& samples) {
    Samples out(samples.size());
    std::transform(samples.begin(), samples.end(), out.begin(), [](float s) {
        return static_cast<std::int16_t>(std::lround(std::clamp(s, -1.f, 1.f) * 32767));
    });
    return out;
}

} // namespace pap
