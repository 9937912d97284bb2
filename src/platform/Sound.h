#pragma once

#include <string>

namespace pap {

// A sound of the game by name ("match", "applause", "turn", "locked"); the audio backend
// owns the samples.
struct Sound {
    std::string name;
    friend bool operator==(const Sound&, const Sound&) = default;
};

class AudioPlayer {
public:
    virtual ~AudioPlayer() = default;
    virtual void play(const Sound& sound) = 0;
};

} // namespace pap
