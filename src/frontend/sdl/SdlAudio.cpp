#include "frontend/sdl/SdlAudio.h"

#include "platform/Log.h"

#include <utility>

namespace pap {

namespace {

constexpr Uint16 bufferFrames = 1024;

} // namespace

SdlAudio::SdlAudio(Log& log, bool soundOn, std::uint64_t quietMs, std::unique_ptr<SoundBank> bank)
    : log_(log), quietMs_(quietMs), bank_(std::move(bank)) {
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
    return bank_ ? SoundBank::names() : std::set<std::string>{};
}

void SdlAudio::play(const Sound& sound) {
    if (!available_ || !bank_) return;
    if (!SoundBank::names().contains(sound.name)) {
        if (unknownReported_.insert(sound.name).second)
            log_.write("no sound named \"" + sound.name +
                       "\"; the game has match, applause, turn and locked");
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

} // namespace pap
