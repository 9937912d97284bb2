#include "frontend/sdl/SdlAudio.h"

#include "frontend/sdl/SoundSynth.h"
#include "platform/Log.h"
#include "platform/Voices.h"

#include <functional>
#include <utility>

namespace pap {

namespace {

constexpr int wantedRate = 48000;
constexpr int channelCount = 16;
constexpr int voiceChannel = 0; // reserved: the synthesized sounds never take it

void allocateChannels() {
    Mix_AllocateChannels(channelCount);
    Mix_ReserveChannels(voiceChannel + 1);
}

} // namespace

SdlAudio::SdlAudio(Log& log, bool soundOn, std::uint64_t quietMsBeforeRest, std::filesystem::path voiceFolder)
    : log_(log), quietMs_(quietMsBeforeRest), voiceFolder_(std::move(voiceFolder)) {
    if (!voiceFolder_.empty()) log_.debug("the picture names are said from " + voiceFolder_.string());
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
    allocateChannels();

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
    wavs_["miss"] = SoundSynth::toWav(synth.miss(), rate);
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
    allocateChannels();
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
    voices_.clear();
    voiceOrder_.clear();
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

void SdlAudio::reportOnce(const std::string& key, const std::string& line) {
    if (reported_.insert(key).second) log_.write(line);
}

void SdlAudio::play(const Sound& sound) {
    if (!available_) return;
    if (const auto picture = pictureSpokenBy(sound)) {
        say(*picture);
        return;
    }
    if (!wavs_.contains(sound.name)) {
        reportOnce(sound.name, "no sound named \"" + sound.name +
                                   "\"; the game has match, applause, turn, locked and miss");
        return;
    }
    if (!openDevice()) return;
    lastSoundMs_ = SDL_GetTicks64();
    auto it = chunks_.find(sound.name);
    if (it == chunks_.end()) return;
    // Every channel busy is not worth a line: the sound is simply skipped.
    if (Mix_PlayChannel(-1, it->second.get(), 0) >= 0) ++started_;
}

void SdlAudio::say(const std::string& pictureName) {
    if (!openDevice()) return;
    lastSoundMs_ = SDL_GetTicks64();
    Mix_Chunk* voice = voiceOf(pictureName);
    if (!voice) return;
    lastVoice_ = voiceFolder_ / (pictureName + ".opus");
    Mix_HaltChannel(voiceChannel);
    if (Mix_PlayChannel(voiceChannel, voice, 0) >= 0) ++started_;
}

Mix_Chunk* SdlAudio::voiceOf(const std::string& pictureName) {
    if (const auto kept = voices_.find(pictureName); kept != voices_.end()) return kept->second.get();
    if (voiceFolder_.empty()) {
        reportOnce("say:", "no voices folder: the picture names are not said");
        return nullptr;
    }
    if (!isVoiceFileName(pictureName)) {
        reportOnce("say:" + pictureName, "the picture \"" + pictureName +
                                             "\" has no voice: only names of letters "
                                             "and digits have voice files");
        return nullptr;
    }
    const auto file = voiceFolder_ / (pictureName + ".opus");
    ChunkHandle chunk(Mix_LoadWAV(file.c_str()));
    if (!chunk) {
        // Once for all: a scene of one's own may have many pictures without a voice.
        reportOnce("say:unplayable", "the voice " + file.string() + " cannot be played (" + Mix_GetError() +
                                         "); names without a voice are not said");
        return nullptr;
    }
    if (voices_.size() >= maxVoicesKept) {
        // The oldest may be the one being said: it stops first.
        Mix_HaltChannel(voiceChannel);
        voices_.erase(voiceOrder_.front());
        voiceOrder_.pop_front();
    }
    voiceOrder_.push_back(pictureName);
    return voices_.emplace(pictureName, std::move(chunk)).first->second.get();
}

} // namespace pap
