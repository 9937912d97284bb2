#include "frontend/sdl/SdlAudio.h"

#include "frontend/sdl/SoundSynth.h"
#include "platform/Log.h"

#include <functional>
#include <utility>

namespace pap {

namespace {

constexpr int wantedRate = 48000;

} // namespace

SdlAudio::SdlAudio(Log& log, bool soundOn, std::uint64_t quietMsBeforeRest)
    : log_(log), quietMs_(quietMsBeforeRest) {
    if (!soundOn) return;
    const auto silent = [this](const std::string& why) {
        log_.write("no sound device (" + why + "): the game plays silently");
    };
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        silent(SDL_GetError());
        return;
    }
    subsystem_ = true;
    if (Mix_OpenAudio(wantedRate, AUDIO_S16SYS, 2, 1024) != 0) {
        silent(Mix_GetError());
        return;
    }
    open_ = available_ = true;
    Mix_AllocateChannels(16);

    int rate = wantedRate;
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    // Made at the device's own rate, so that the mixer has nothing to resample.
    const SoundSynth synth(rate);
    wavs_["match"] = SoundSynth::toWav(synth.matchChime(), rate);
    wavs_["applause"] = SoundSynth::toWav(synth.applause(), rate);
    wavs_["turn"] = SoundSynth::toWav(synth.turn(), rate);
    wavs_["locked"] = SoundSynth::toWav(synth.locked(), rate);
    loadSounds();
    lastSoundMs_ = SDL_GetTicks64();
}

SdlAudio::~SdlAudio() {
    closeDevice();
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudio::openDevice() {
    if (open_) return true;
    if (Mix_OpenAudio(wantedRate, AUDIO_S16SYS, 2, 1024) != 0) {
        // The device went away since the start: say so once, then stay silent.
        log_.write(std::string("the sound device cannot be opened again (") + Mix_GetError() +
                   "): the game plays silently");
        available_ = false;
        return false;
    }
    open_ = true;
    Mix_AllocateChannels(16);
    loadSounds();
    return true;
}

void SdlAudio::loadSounds() {
    for (const auto& [name, wav] : wavs_) {
        ChunkHandle chunk(Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1));
        if (!chunk) {
            log_.write("the sound \"" + name + "\" cannot be made: " + Mix_GetError());
            continue;
        }
        chunks_[name] = std::move(chunk);
    }
}

void SdlAudio::closeDevice() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    chunks_.clear();
    Mix_CloseAudio();
    open_ = false;
}

void SdlAudio::rest() {
    if (!open_ || Mix_Playing(-1) > 0) return;
    if (SDL_GetTicks64() - lastSoundMs_ < quietMs_) return;
    closeDevice();
}

std::set<std::string> SdlAudio::soundNames() const {
    std::set<std::string> names;
    for (const auto& [name, wav] : wavs_) names.insert(name);
    return names;
}

void SdlAudio::play(const Sound& sound) {
    if (!available_) return;
    if (!wavs_.contains(sound.name)) {
        if (unknownReported_.insert(sound.name).second)
            log_.write("no sound named \"" + sound.name +
                       "\"; the game has match, applause, turn and locked");
        return;
    }
    if (!openDevice()) return;
    lastSoundMs_ = SDL_GetTicks64();
    auto it = chunks_.find(sound.name);
    if (it == chunks_.end()) return;
    // Every channel busy is not worth a line: the sound is simply skipped.
    if (Mix_PlayChannel(-1, it->second.get(), 0) >= 0) ++started_;
}

} // namespace pap
