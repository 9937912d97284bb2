#include "frontend/sdl/SdlAudio.h"

#include "platform/Log.h"
#include "platform/Voices.h"
#include "sound/SoundTable.h"

#include <opusfile.h>

#include <algorithm>
#include <utility>

namespace pap {

namespace {

constexpr Uint16 bufferFrames = 1024;
constexpr int opusRate = 48000; // what an Opus stream always decodes to

// A voice as mono samples at the given rate; empty with the reason when it cannot be read.
SoundBank::Samples decodeVoice(const VoiceClip& clip, int rate, std::string& why) {
    int error = 0;
    OggOpusFile* opus = clip.bytes ? op_open_memory(clip.bytes->data(), clip.bytes->size(), &error)
                                   : op_open_file(clip.file.c_str(), &error);
    if (!opus) {
        why = "not a readable Ogg Opus file (error " + std::to_string(error) + ")";
        return {};
    }
    SoundBank::Samples decoded;
    std::vector<float> frame(5760 * 2);
    for (;;) {
        const int got = op_read_float_stereo(opus, frame.data(), static_cast<int>(frame.size()));
        if (got < 0) {
            why = "a damaged stream (error " + std::to_string(got) + ")";
            decoded.clear();
            break;
        }
        if (got == 0) break;
        for (int i = 0; i < got; ++i) {
            const float mono = std::clamp(0.5f * (frame[2 * i] + frame[2 * i + 1]), -1.f, 1.f);
            decoded.push_back(static_cast<std::int16_t>(mono * 32767));
        }
    }
    op_free(opus);
    if (decoded.empty() || rate == opusRate) return decoded;
    // A device of another rate: a plain linear resampling is enough for a voice.
    SoundBank::Samples out(decoded.size() * static_cast<std::size_t>(rate) / opusRate);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double at = static_cast<double>(i) * opusRate / rate;
        const auto k = std::min(static_cast<std::size_t>(at), decoded.size() - 1);
        const auto next = std::min(k + 1, decoded.size() - 1);
        const double f = at - static_cast<double>(k);
        out[i] = static_cast<std::int16_t>(decoded[k] + (decoded[next] - decoded[k]) * f);
    }
    return out;
}

} // namespace

SdlAudio::SdlAudio(Log& log, bool soundOn, std::uint64_t quietMs, std::unique_ptr<SoundBank> bank,
                   std::filesystem::path voiceFolder, const PhotoVoices* photoVoices)
    : log_(log), quietMs_(quietMs), bank_(std::move(bank)), voiceFolder_(std::move(voiceFolder)),
      photoVoices_(photoVoices) {
    if (!voiceFolder_.empty()) log_.debug("the picture names are said from " + voiceFolder_.string());
    if (!soundOn) {
        bank_.reset();
        return;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log_.write(std::string("no sound device (") + SDL_GetError() + "): the game plays silently");
        bank_.reset();
        return;
    }
    subsystem_ = true;
    available_ = true;
    if (!openDevice()) {
        bank_.reset();
        return;
    }
    // Made at the device's own rate, so that nothing is resampled.
    if (!bank_ || bank_->sampleRate() != deviceRate_) bank_ = std::make_unique<SoundBank>(deviceRate_);
    lastSoundMs_ = SDL_GetTicks64();
}

SdlAudio::~SdlAudio() {
    closeDevice();
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudio::openDevice() {
    if (device_) return true;
    SDL_AudioSpec want{};
    want.freq = preferredRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = bufferFrames;
    want.callback = &SdlAudio::fill;
    want.userdata = this;
    SDL_AudioSpec have{};
    // SDL converts to the device's format and channels; only its rate is taken as it is.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (!device_) {
        const bool first = deviceRate_ == 0;
        log_.write(first ? std::string("no sound device (") + SDL_GetError() + "): the game plays silently"
                         : std::string("the sound device cannot be opened again (") + SDL_GetError() +
                               "): the game plays silently");
        available_ = false;
        return false;
    }
    if (deviceRate_ != 0 && have.freq != deviceRate_) {
        // A device of another rate than the sounds were made for: they are made again.
        bank_ = std::make_unique<SoundBank>(have.freq);
        forgetVoices();
    }
    deviceRate_ = have.freq;
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudio::closeDevice() {
    if (!device_) return;
    SDL_CloseAudioDevice(device_); // stops the device's thread first
    device_ = 0;
    mixer_.clear();
}

void SdlAudio::fill(void* self, Uint8* stream, int bytes) {
    auto* audio = static_cast<SdlAudio*>(self);
    audio->mixer_.mix(reinterpret_cast<std::int16_t*>(stream), static_cast<std::size_t>(bytes) / 4);
}

void SdlAudio::rest() {
    if (!device_) return;
    SDL_LockAudioDevice(device_);
    const bool playing = mixer_.playing();
    SDL_UnlockAudioDevice(device_);
    if (playing || SDL_GetTicks64() - lastSoundMs_ < quietMs_) return;
    closeDevice();
}

std::set<std::string> SdlAudio::soundNames() const {
    if (!bank_) return {};
    return {SoundTable::names().begin(), SoundTable::names().end()};
}

void SdlAudio::play(const Sound& sound) {
    if (!available_ || !bank_) return;
    if (const auto picture = pictureSpokenBy(sound)) {
        say(*picture);
        return;
    }
    if (const std::string problem = SoundTable::problemWith(sound.name); !problem.empty()) {
        reportOnce(sound.name, problem);
        return;
    }
    if (!openDevice()) return;
    lastSoundMs_ = SDL_GetTicks64();
    const SoundBank::Samples& samples = bank_->sound(sound.name);
    // The game has begun: the other sounds are made meanwhile, before they are wanted.
    bank_->prepareAll();
    // Every voice busy is not worth a line: the sound is simply skipped.
    SDL_LockAudioDevice(device_);
    const bool started = mixer_.play(samples);
    SDL_UnlockAudioDevice(device_);
    if (started) ++started_;
}

void SdlAudio::reportOnce(const std::string& key, const std::string& line) {
    if (reported_.insert(key).second) log_.write(line);
}

void SdlAudio::say(const std::string& pictureName) {
    if (!openDevice()) return;
    lastSoundMs_ = SDL_GetTicks64();
    const Voice* voice = voiceOf(pictureName);
    if (!voice) return;
    lastVoice_ = voice->file;
    SDL_LockAudioDevice(device_);
    if (saying_) mixer_.stop(*saying_);
    const bool started = mixer_.play(voice->samples);
    SDL_UnlockAudioDevice(device_);
    saying_ = &voice->samples;
    if (started) ++started_;
}

std::optional<VoiceClip> SdlAudio::clipOf(const std::string& pictureName) {
    // The game's own voice first: a photo named like one of its pictures says the translated name.
    const bool ownName = isVoiceFileName(pictureName);
    std::error_code ec;
    if (!voiceFolder_.empty() && ownName &&
        std::filesystem::exists(voiceFolder_ / (pictureName + ".opus"), ec))
        return VoiceClip{voiceFolder_ / (pictureName + ".opus"), nullptr};
    const PhotoVoices::Lookup photo = photoVoices_ ? photoVoices_->find(pictureName) : PhotoVoices::Lookup{};
    switch (photo.state) {
    case PhotoVoices::State::Ready:
        return photo.clip;
    case PhotoVoices::State::Making: // silence this time; said once it is made
    case PhotoVoices::State::Failed: // the maker said why
        return std::nullopt;
    case PhotoVoices::State::Unknown:
        break;
    }
    if (voiceFolder_.empty()) {
        reportOnce("say:", "no voices folder: the picture names are not said");
        return std::nullopt;
    }
    if (!ownName) {
        reportOnce("say:" + pictureName,
                   "the picture \"" + pictureName +
                       "\" has no voice: only names of letters and digits have voice files");
        return std::nullopt;
    }
    return VoiceClip{voiceFolder_ / (pictureName + ".opus"), nullptr}; // missing: decoding says so
}

const SdlAudio::Voice* SdlAudio::voiceOf(const std::string& pictureName) {
    if (const auto kept = voices_.find(pictureName); kept != voices_.end()) return &kept->second;
    const std::optional<VoiceClip> clip = clipOf(pictureName);
    if (!clip) return nullptr;
    std::string why;
    SoundBank::Samples samples = decodeVoice(*clip, deviceRate_, why);
    if (samples.empty()) {
        // Once for all: a scene of one's own may have many pictures without a voice.
        reportOnce("say:unplayable", "the voice " + clip->file.string() + " cannot be played (" +
                                         (why.empty() ? "no sound in it" : why) +
                                         "); names without a voice are not said");
        return nullptr;
    }
    if (voices_.size() >= maxVoicesKept) {
        // The oldest may still be playing: it stops before its samples go.
        const auto oldest = voices_.find(voiceOrder_.front());
        SDL_LockAudioDevice(device_);
        mixer_.stop(oldest->second.samples);
        SDL_UnlockAudioDevice(device_);
        if (saying_ == &oldest->second.samples) saying_ = nullptr;
        voices_.erase(oldest);
        voiceOrder_.pop_front();
    }
    voiceOrder_.push_back(pictureName);
    return &voices_.emplace(pictureName, Voice{std::move(samples), clip->file}).first->second;
}

void SdlAudio::setVoiceFolder(const std::filesystem::path& folder) {
    if (folder == voiceFolder_) return;
    voiceFolder_ = folder;
    if (device_ && saying_) {
        SDL_LockAudioDevice(device_);
        mixer_.stop(*saying_);
        SDL_UnlockAudioDevice(device_);
    }
    saying_ = nullptr;
    voices_.clear();
    voiceOrder_.clear();
    log_.debug("the picture names are said from " + voiceFolder_.string());
}

void SdlAudio::forgetVoices() {
    // Called with the device closed or just opened, before anything plays on it.
    saying_ = nullptr;
    voices_.clear();
    voiceOrder_.clear();
}

} // namespace pap
