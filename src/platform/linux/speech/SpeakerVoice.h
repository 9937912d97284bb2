#pragma once

#include <array>
#include <string>
#include <string_view>

namespace pap {

// How the game says its names in each of its languages: espeak-ng's soft female
// variant of the language, a little slower than espeak's own 175 words a minute
// for small listeners, kept as Opus at 24 kb/s. The game itself reads it to
// name the voices it keeps (a voice kept with another description is made
// again), so it lies in this header alone: the game tells whether a kept voice
// is still its own without loading espeak-ng.
struct SpeakerVoice {
    static constexpr int wordsPerMinute = 145;
    static constexpr int bitsPerSecond = 24000;

    std::string_view language;
    std::string_view espeakVoice;

    // The voice of language ("en", "pt-BR"); null when the game has none.
    static const SpeakerVoice* of(std::string_view language) {
        for (const SpeakerVoice& voice : all)
            if (voice.language == language) return &voice;
        return nullptr;
    }

    // What the voice sounds like: the espeak-ng voice, the rate, the bit rate.
    std::string description() const {
        return "espeak-ng " + std::string(espeakVoice) + ", " + std::to_string(wordsPerMinute) +
               " words a minute, Opus " + std::to_string(bitsPerSecond) + " b/s";
    }

private:
    static const std::array<SpeakerVoice, 13> all;
};

// English is American English, and so are its words ("Candy", "Flashlight").
inline constexpr std::array<SpeakerVoice, 13> SpeakerVoice::all = {{
    {"en", "en-us+f3"},
    {"fr", "fr+f3"},
    {"de", "de+f3"},
    {"es", "es+f3"},
    {"it", "it+f3"},
    {"pt-BR", "pt-br+f3"},
    {"pt-PT", "pt+f3"},
    {"nl", "nl+f3"},
    {"pl", "pl+f3"},
    {"sv", "sv+f3"},
    {"tr", "tr+f3"},
    {"cs", "cs+f3"},
    {"fi", "fi+f3"},
}};

} // namespace pap
