#include "platform/linux/speech/NameSpeaker.h"

#include "platform/linux/speech/SpeakerVoice.h"

#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <cmath>

namespace pap {

namespace {

// espeak-ng hands its samples to one callback for the whole program; the
// speaker that holds the turn says where they go.
std::mutex espeakTurn;
NameSpeaker::Speech* collecting = nullptr;
const NameSpeaker::StopAsked* stopping = nullptr;

int collect(short* samples, int count, espeak_EVENT*) {
    if (stopping && *stopping && (*stopping)()) return 1; // stops the synthesis
    if (samples && count > 0 && collecting) collecting->insert(collecting->end(), samples, samples + count);
    return 0;
}

// The speech with the silence before and after it cut away, and a short fade at
// both ends so that the cut makes no click.
NameSpeaker::Speech trimmed(const NameSpeaker::Speech& speech, int rate) {
    constexpr int threshold = 300;
    const auto loud = [](std::int16_t s) { return std::abs(static_cast<int>(s)) > threshold; };
    auto first = std::find_if(speech.begin(), speech.end(), loud);
    auto last = std::find_if(speech.rbegin(), speech.rend(), loud).base();
    if (first >= last) return {};
    const int pad = rate / 50; // 20 ms either side
    const auto begin = speech.begin() + std::max<long>(0, (first - speech.begin()) - pad);
    const auto end =
        speech.begin() + std::min<long>(static_cast<long>(speech.size()), (last - speech.begin()) + pad);
    NameSpeaker::Speech out(begin, end);
    const int fade = std::min<int>(pad, static_cast<int>(out.size()) / 2);
    for (int i = 0; i < fade; ++i) {
        const double gain = static_cast<double>(i) / fade;
        auto& head = out[static_cast<std::size_t>(i)];
        auto& tail = out[out.size() - 1 - static_cast<std::size_t>(i)];
        head = static_cast<std::int16_t>(head * gain);
        tail = static_cast<std::int16_t>(tail * gain);
    }
    return out;
}

// espeak-ng is started once, by the first speaker, and kept for the program's
// life: 1.51 cannot be started again once stopped (espeak_Terminate then waits
// for ever). Its sample rate, or 0 when it cannot start.
int startedEspeak() {
    static const int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 500, nullptr, 0);
    return rate;
}

std::string voiceOf(const std::string& language) {
    const SpeakerVoice* voice = SpeakerVoice::of(language);
    if (!voice) throw SpeechError("no voice for the language \"" + language + "\"");
    return std::string(voice->espeakVoice);
}

} // namespace

NameSpeaker::NameSpeaker(const std::string& language) : turn_(espeakTurn) {
    const std::string voice = voiceOf(language);
    rate_ = startedEspeak();
    if (rate_ <= 0) throw SpeechError("espeak-ng cannot start (is espeak-ng-data installed?)");
    espeak_SetSynthCallback(collect);
    if (espeak_SetVoiceByName(voice.c_str()) != EE_OK)
        throw SpeechError("espeak-ng has no voice \"" + voice + "\" (is espeak-ng-data installed?)");
    espeak_SetParameter(espeakRATE, SpeakerVoice::wordsPerMinute, 0);
}

NameSpeaker::~NameSpeaker() = default;

NameSpeaker::Speech NameSpeaker::speak(const std::string& text, const StopAsked& stopAsked) {
    Speech speech;
    collecting = &speech;
    stopping = &stopAsked;
    // Synchronous output: the call returns with the speech said. (espeak_Synchronize
    // must not follow it: after a second espeak_Initialize it waits for ever.)
    const espeak_ERROR result =
        espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr);
    collecting = nullptr;
    stopping = nullptr;
    if (stopAsked && stopAsked()) return {};
    if (result != EE_OK) throw SpeechError("espeak-ng cannot speak \"" + text + "\"");
    return trimmed(speech, rate_);
}

} // namespace pap
