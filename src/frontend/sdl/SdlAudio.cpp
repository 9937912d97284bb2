#include "frontend/sdl/SdlAudio.h"

#include "frontend/sdl/SoundSynth.h"
#include "platform/Log.h"

#include <functional>
#include <utility>

namespace pap {

SdlAudio::SdlAudio(Log& log, bool soundOn) : log_(log) {
    if (soundOn) open();
}

SdlAudio::~SdlAudio() {
    chunks_.clear();
    if (open_) Mix_CloseAudio();
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::open() {
    const auto silent = [this](const std::string& why) {
        log_.write("no sound device (" + why + "): the game plays silently");
    };
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return silent(SDL_GetError());
    subsystem_ = true;
    if (Mix_OpenAudio(48000, AUDIO_S16SYS, 2, 1024) != 0) return silent(Mix_GetError());
    open_ = true;
    Mix_AllocateChannels(16);

    int rate = 48000;
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    // Made at the device's own rate, so that the mixer has nothing to resample.
    const SoundSynth synth(rate);
    const std::pair<const char*, std::function<std::vector<float>()>> sounds[] = {
        {"match", [&] { return synth.matchChime(); }},
        {"applause", [&] { return synth.applause(); }},
        {"turn", [&] { return synth.turn(); }},
    };
    for (const auto& [name, make] : sounds) {
        const auto wav = SoundSynth::toWav(make(), rate);
        ChunkHandle chunk(Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1));
        if (!chunk) {
            log_.write(std::string("the sound \"") + name + "\" cannot be made: " + Mix_GetError());
            continue;
        }
        chunks_.emplace(name, std::move(chunk));
    }
}

std::set<std::string> SdlAudio::soundNames() const {
    std::set<std::string> names;
    for (const auto& [name, chunk] : chunks_) names.insert(name);
    return names;
}

void SdlAudio::play(const Sound& sound) {
    if (!open_) return;
    auto it = chunks_.find(sound.name);
    if (it == chunks_.end()) {
        if (unknownReported_.insert(sound.name).second)
            log_.write("no sound named \"" + sound.name + "\"; the game has match, applause and turn");
        return;
    }
    // Every channel busy is not worth a line: the sound is simply skipped.
    if (Mix_PlayChannel(-1, it->second.get(), 0) >= 0) ++started_;
}

} // namespace pap
