#pragma once

#include "frontend/sdl/SdlHandles.h"
#include "platform/Sound.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace pap {

class Log;

// The game's sounds through SDL2_mixer: "match", "applause", "turn" and "locked", made by
// SoundSynth at start-up. Without a sound device (a server, a container) the
// game plays silently and the log says so once; with sound switched off no
// device is opened at all. While the game is quiet the device is let go, so
// that a still game wakes no sound thread, and the next sound takes it again.
class SdlAudio : public AudioPlayer {
public:
    SdlAudio(Log& log, bool soundOn, std::uint64_t quietMsBeforeRest = 3000);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    void play(const Sound& sound) override;
    // Lets the device go once nothing has played for a while; call now and then.
    void rest();

    // Whether sounds reach a device.
    bool audible() const { return available_; }
    bool deviceOpen() const { return open_; }
    // The sounds made at start-up, by name.
    std::set<std::string> soundNames() const;
    // How many sounds have been started on the device so far.
    int started() const { return started_; }

private:
    bool openDevice();
    void loadSounds();
    void closeDevice();

    Log& log_;
    std::uint64_t quietMs_;
    bool subsystem_ = false;
    bool available_ = false;
    bool open_ = false;
    std::map<std::string, std::vector<std::uint8_t>> wavs_; // the sounds, as made
    std::map<std::string, ChunkHandle> chunks_;             // ... loaded into the open device
    std::set<std::string> unknownReported_;
    std::uint64_t lastSoundMs_ = 0;
    int started_ = 0;
};

} // namespace pap
