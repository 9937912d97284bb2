/*
 * Times effects by counting engine frames, so their age advances only with the frame counter, and
 * keeps an animator's parameters as a log of settings.
 */
#include "engine/ParticleEffect.h"

#include "engine/Engine.h"

namespace pap {

void ParticleEffect::Play() {
    playing_ = true;
    playedAtFrame_ = engine().frame();
    ++playCount_;
}

void ParticleEffect::Stop() {
    playing_ = false;
    ++stopCount_;
}

double ParticleEffect::age() const {
    return static_cast<double>(engine().frame() - playedAtFrame_) / Engine::framesPerSecond;
}

void ParticleEffect::Start() {
    if (playOnStart) Play();
}

void ParticleEffect::Update() {
    // A looping effect gets no further than this, so only Stop() ends it.
    if (!playing_ || loop || age() < duration) return;
    playing_ = false;
    if (destroyWhenDone) engine().destroy(object());
}

void Animator::SetBool(const std::string& name, bool value) {
    history_.emplace_back(name, value);
}

// Searches from the newest entry back, so the latest setting wins; a name never set reads as
// false.
bool Animator::GetBool(const std::string& name) const {
    for (auto it = history_.rbegin(); it != history_.rend(); ++it)
        if (it->first == name) return it->second;
    return false;
}

} // namespace pap
