#pragma once

#include "platform/Sound.h"

#include <functional>
#include <map>
#include <string>

namespace pap {

// Counts the sounds the game plays, by name, and passes each on to an output
// when one is set (the window's mixer) and the game is heard; with none the
// game is silent. The count holds every sound, heard or not.
class SoundRecorder : public AudioPlayer {
public:
    void setOutput(AudioPlayer* output) { output_ = output; }
    // Whether sounds go on to the output now; always, when none is given.
    void setHeard(std::function<bool()> heard) { heard_ = std::move(heard); }

    void play(const Sound& sound) override {
        ++played_[sound.name];
        if (output_ && (!heard_ || heard_())) output_->play(sound);
    }

    const std::map<std::string, int>& played() const { return played_; }

private:
    AudioPlayer* output_ = nullptr;
    std::function<bool()> heard_;
    std::map<std::string, int> played_;
};

} // namespace pap
