// The speech module's side of the seam: NameSpeaker behind the C interface.

#include "platform/linux/speech/SpeechModule.h"

#include "platform/linux/speech/NameSpeaker.h"

#include <cstring>
#include <exception>
#include <memory>
#include <new>

// NameSpeaker holds the program-wide espeak-ng lock from construction to destruction, so a second
// start blocks until finish deletes this one.
struct PapSpeaker {
    pap::NameSpeaker speaker;
};

namespace {

void tell(const char* why, char* error, size_t errorSize) {
    if (!error || errorSize == 0) return;
    // strncpy adds no NUL when why fills the space: with errorSize 8, seven bytes are copied and
    // the eighth is set below.
    std::strncpy(error, why, errorSize - 1);
    error[errorSize - 1] = '\0';
}

PapSpeaker* start(const char* language, char* error, size_t errorSize) {
    try {
        return new PapSpeaker{pap::NameSpeaker(language)};
    } catch (const std::exception& e) {
        tell(e.what(), error, errorSize);
    }
    return nullptr;
}

int say(PapSpeaker* speaker, const char* text, int (*stopAsked)(void*),
        void (*write)(void*, const unsigned char*, size_t), void* context, char* error, size_t errorSize) {
    try {
        const pap::NameSpeaker::StopAsked stop = [stopAsked, context] {
            return stopAsked && stopAsked(context) != 0;
        };
        const pap::NameSpeaker::Speech speech = speaker->speaker.speak(text, stop);
        // speak returns an empty speech both when stopped and when the text is silent, so the stop
        // is asked about first.
        if (stop()) return 1;
        if (speech.empty())
            throw pap::SpeechError(std::string("espeak-ng makes no sound of \"") + text + "\"");
        const pap::NameSpeaker::OggOpus bytes = speaker->speaker.encode(speech, text);
        // The bytes die when say returns, so write must copy what it wants to keep.
        write(context, bytes.data(), bytes.size());
        return 0;
    } catch (const std::exception& e) {
        tell(e.what(), error, errorSize);
    }
    return -1;
}

// Destroying the speaker unlocks a std::mutex, so this must run on the thread that called start.
void finish(PapSpeaker* speaker) {
    delete speaker;
}

constexpr PapSpeechModule module{PAP_SPEECH_MODULE_VERSION, start, say, finish};

} // namespace

extern "C" __attribute__((visibility("default"))) const PapSpeechModule* pap_speech_module(void) {
    return &module;
}
