#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pap {

// Every sound the game has, by the name the scene's fields give it, and how its
// samples are made: the one list that the window, the page and the scene reader
// all ask, so that no frontend can miss a sound the game plays.
class SoundTable {
public:
    // The names, in the table's order.
    static const std::vector<std::string>& names();
    static bool has(std::string_view name);
    // The sound's mono samples in -1 to 1 at sampleRate, made now (SoundSynth);
    // throws std::invalid_argument for a name not in the table.
    static std::vector<float> samples(std::string_view name, int sampleRate);
    // Why the game cannot play a sound of this name, naming those it can; empty when it can.
    static std::string problemWith(std::string_view name);
};

} // namespace pap
