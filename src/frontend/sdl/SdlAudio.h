#pragma once

#include "frontend/sdl/SdlHandles.h"
#include "platform/Sound.h"

#include <map>
#include <set>
#include <string>

namespace pap {

class Log;

// The game's sounds through SDL2_mixer: "match", "applause" and "turn", made by
// SoundSynth when the device opens. Without a sound device (a server, a
// container) the game plays silently and the log says so once; with sound
// switched off no device is opened at all.
class SdlAudio : public AudioPlayer {
public:
    SdlAudio(Log& log, bool soundOn);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    void play(const Sound& sound) override;

    // Whether sounds reach a device.
    bool audible() const { return open_; }
    // The sounds made at start-up, by name.
    std::set<std::string> soundNames() const;
    // How many sounds have been started on the device so far.
    int started() const { return started_; }

private:
    void open();

    Log& log_;
    bool open_ = false;
    bool subsystem_ = false;
    std::map<std::string, ChunkHandle> chunks_;
    std::set<std::string> unknownReported_;
    int started_ = 0;
};

} // namespace pap
