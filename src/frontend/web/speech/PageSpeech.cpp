// The page's speech module: espeak-ng built for the browser from Debian's own
// source, with the desktop's speaker (NameSpeaker: the same voice, speed and
// trimming as every other name of the game), run by the page in a worker of its
// own so that no frame waits for it. It is loaded only when a family photo's
// name has no voice kept yet; the site's first load carries none of it.
#include "platform/linux/speech/NameSpeaker.h"

#include <emscripten.h>

#include <memory>
#include <string>

namespace {

std::unique_ptr<pap::NameSpeaker> speaker;
std::string speakerLanguage;
pap::NameSpeaker::Speech said;
std::string problem;

pap::NameSpeaker& speakerOf(const std::string& language) {
    if (!speaker || speakerLanguage != language) {
        speaker.reset(); // espeak-ng is one: the old speaker's turn ends first
        speaker = std::make_unique<pap::NameSpeaker>(language);
        speakerLanguage = language;
    }
    return *speaker;
}

} // namespace

extern "C" {

// Says text in language ("en", "fr", "de", "es"): the samples, mono at
// pap_speech_rate(), pap_speech_length() of them; null with the reason in
// pap_speech_problem() when it cannot be said.
EMSCRIPTEN_KEEPALIVE const std::int16_t* pap_speak(const char* language, const char* text) {
    try {
        said = speakerOf(language).speak(text);
        problem.clear();
        if (said.empty()) problem = "espeak-ng made no sound of it";
    } catch (const std::exception& e) {
        said.clear();
        problem = e.what();
    }
    return said.empty() ? nullptr : said.data();
}

EMSCRIPTEN_KEEPALIVE int pap_speech_length() {
    return static_cast<int>(said.size());
}

EMSCRIPTEN_KEEPALIVE int pap_speech_rate() {
    return speaker ? speaker->sampleRate() : 0;
}

EMSCRIPTEN_KEEPALIVE const char* pap_speech_problem() {
    return problem.c_str();
}

} // extern "C"
