#pragma once

#include "platform/Sound.h"

#include <map>
#include <string>

namespace pap {

// Counts the sounds the game plays, by name, and passes each on to an output
// when one is set (the window's mixer); with none the game is silent.
class SoundRecorder : public AudioPlayer {
public:
    void setOutput(AudioPlayer* output) { output_ = output; }

    void play(const Sound& sound) override {
        ++played_[sound.name];
        if (output_) output_->play(sound);
    }

    const std::map<std::string, int>& played() const { return played_; }

private:
    AudioPlayer* output_ = nullptr;
    std::map<std::string, int> played_;
};

} // namespace pap
