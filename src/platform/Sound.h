#pragma once

#include <string>

namespace pap {

// A sound of the game by name: one of the game's sound table (src/sound:
// "match", "miss", ...) or a spoken picture name ("say:Dog"); the audio backend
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
