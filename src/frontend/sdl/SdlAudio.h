#pragma once

#include "frontend/sdl/SoundBank.h"
#include "frontend/sdl/SoundMixer.h"
#include "platform/PhotoVoices.h"
#include "platform/Sound.h"

#include <SDL.h>

#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace pap {

class Log;

// The game's sounds on SDL's sound device: those of SoundTable, from a
// SoundBank (each made when first played, the others then made meanwhile),
// mixed by a SoundMixer on the device's own thread; and the spoken picture
// names ("say:Dog"), decoded from the voices folder (<Name>.opus), or
// for a name the game ships no voice of from the family's photo voices, the
// first time each is said, so that nothing of them is read before the first
// frame. A photo's voice not made yet is silence, and is looked for again the
// next time. One name is said at a time: a new name cuts the one before. Without a sound
// device (a server, a container) the game plays silently and the log says so
// once; with sound switched off no device is opened at all. While the game is
// quiet the device is let go, so that a still game wakes no sound thread, and
// the next sound takes it again.
class SdlAudio : public AudioPlayer {
public:
    // The rate asked of the device, and so the one to make a bank at beforehand.
    static constexpr int preferredRate = 48000;
    // How long nothing must have played before the device is let go.
    static constexpr std::uint64_t quietMsBeforeRest = 3000;

    // The bank, when given, is used if the device runs at its rate; otherwise
    // the sounds are made anew at the device's rate, so nothing is resampled.
    SdlAudio(Log& log, bool soundOn, std::uint64_t quietMs = quietMsBeforeRest,
             std::unique_ptr<SoundBank> bank = nullptr, std::filesystem::path voiceFolder = {},
             const PhotoVoices* photoVoices = nullptr);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    void play(const Sound& sound) override;
    // Lets the device go once nothing has played for a while; call now and then.
    void rest();

    // Whether sounds reach a device.
    bool audible() const { return available_; }
    bool deviceOpen() const { return device_ != 0; }
    // The names are said from another folder from now on (the grown-ups chose
    // another language); the name being said stops, those kept are forgotten.
    void setVoiceFolder(const std::filesystem::path& folder);
    // The photos' voices, which come once the photos are read; null for none.
    void setPhotoVoices(const PhotoVoices* voices) { photoVoices_ = voices; }
    // The sounds the game has, by name (empty while silent).
    std::set<std::string> soundNames() const;
    // How many sounds have been started on the device so far.
    int started() const { return started_; }
    // The voice file of the name said last (for a voice kept in memory, the file
    // it could not be kept in); empty before any.
    const std::filesystem::path& lastVoice() const { return lastVoice_; }
    // How many decoded names are kept for saying again.
    std::size_t voicesKept() const { return voices_.size(); }
    static constexpr std::size_t maxVoicesKept = 24;
    // The rate the sounds are made and played at; 0 while silent.
    int sampleRate() const { return bank_ ? bank_->sampleRate() : 0; }

private:
    struct Voice {
        SoundBank::Samples samples;
        std::filesystem::path file; // where it was read from
    };

    bool openDevice();
    void closeDevice();
    static void fill(void* self, Uint8* stream, int bytes);
    void say(const std::string& pictureName);
    const Voice* voiceOf(const std::string& pictureName);
    std::optional<VoiceClip> clipOf(const std::string& pictureName);
    void forgetVoices();
    void reportOnce(const std::string& key, const std::string& line);

    Log& log_;
    std::uint64_t quietMs_;
    bool subsystem_ = false;
    bool available_ = false;
    SDL_AudioDeviceID device_ = 0;
    int deviceRate_ = 0;
    std::unique_ptr<SoundBank> bank_;
    SoundMixer mixer_; // touched by the device's thread: only with the device locked
    std::filesystem::path voiceFolder_;
    const PhotoVoices* photoVoices_;
    std::map<std::string, Voice> voices_;        // decoded names, at most maxVoicesKept
    std::deque<std::string> voiceOrder_;         // ... the oldest first
    const SoundBank::Samples* saying_ = nullptr; // the name said last
    std::filesystem::path lastVoice_;
    std::set<std::string> reported_;
    std::uint64_t lastSoundMs_ = 0;
    int started_ = 0;
};

} // namespace pap
