#include "sound/SoundTable.h"

#include "sound/SoundSynth.h"

#include <algorithm>
#include <stdexcept>

namespace pap {

namespace {

struct Entry {
    std::string_view name;
    std::vector<float> (SoundSynth::*make)() const;
};

// The names are the ones the scene's fields hold ("sfxMatch": "match").
constexpr Entry table[] = {
    {"applause", &SoundSynth::applause}, // a level won
    {"locked", &SoundSynth::locked},     // a tap on a level still locked
    {"match", &SoundSynth::matchChime},  // a pair found
    {"miss", &SoundSynth::miss},         // the cards of a miss turning back
    {"turn", &SoundSynth::turn},         // a card starting to turn
};

const Entry* entryOf(std::string_view name) {
    const auto* it =
        std::find_if(std::begin(table), std::end(table), [name](const Entry& e) { return e.name == name; });
    return it == std::end(table) ? nullptr : it;
}

// "applause, locked, match, miss and turn"
std::string namesInWords() {
    std::string words;
    const auto& all = SoundTable::names();
    for (std::size_t i = 0; i < all.size(); ++i)
        words += (i == 0 ? "" : i + 1 == all.size() ? " and " : ", ") + all[i];
    return words;
}

} // namespace

const std::vector<std::string>& SoundTable::names() {
    static const std::vector<std::string> all = [] {
        std::vector<std::string> names;
        for (const Entry& e : table) names.emplace_back(e.name);
        return names;
    }();
    return all;
}

bool SoundTable::has(std::string_view name) {
    return entryOf(name) != nullptr;
}

std::vector<float> SoundTable::samples(std::string_view name, int sampleRate) {
    const Entry* entry = entryOf(name);
    if (!entry) throw std::invalid_argument(problemWith(name));
    return (SoundSynth(sampleRate).*entry->make)();
}

std::string SoundTable::problemWith(std::string_view name) {
    if (has(name)) return {};
    return "the game has no sound \"" + std::string(name) + "\"; its sounds are " + namesInWords();
}

} // namespace pap
