#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace pap {

struct SpeechError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Says picture names with espeak-ng in one of the game's languages, in its
// SpeakerVoice, cuts the silence around the words and keeps them as Ogg Opus.
// The voices shipped with the game (made at build time) and those of the
// family's photos (made while the game plays, through the speech module) come
// out of this one class, so that they sound alike.
//
// espeak-ng speaks for the whole program at once: a second speaker waits until
// the first is gone. It is started by the first speaker and kept (its voice data,
// about 3 MB) for the program's life. Starting it sets the program's character
// type locale (LC_CTYPE) to C.UTF-8, which its reading of UTF-8 text needs; the
// game reads no text through the C library's locale beyond ASCII.
class NameSpeaker {
public:
    using Speech = std::vector<std::int16_t>;
    using OggOpus = std::vector<std::uint8_t>;

    // Starts espeak-ng with the voice of language ("en", "pt-BR", ...).
    // Throws SpeechError when espeak-ng or its voice data is missing.
    explicit NameSpeaker(const std::string& language);
    ~NameSpeaker();
    NameSpeaker(const NameSpeaker&) = delete;
    NameSpeaker& operator=(const NameSpeaker&) = delete;

    // Asked while espeak-ng speaks: true cuts the speech short at once.
    using StopAsked = std::function<bool()>;

    // The text said, mono at sampleRate(), without the silence before and after.
    // Empty when espeak-ng makes no sound of it, or when stopAsked answers true
    // meanwhile. Throws SpeechError when espeak-ng refuses.
    Speech speak(const std::string& text, const StopAsked& stopAsked = {});
    // The speech as an Ogg Opus stream whose TITLE comment is its text.
    OggOpus encode(const Speech& speech, const std::string& text) const;
    int sampleRate() const { return rate_; }

private:
    std::unique_lock<std::mutex> turn_; // espeak-ng is one for the program
    int rate_ = 0;
};

} // namespace pap
