#include "platform/linux/speech/NameSpeaker.h"

#include "platform/linux/speech/SpeakerVoice.h"

#include <opusenc.h>

// The speaker's Ogg Opus encoding, apart from its speech (NameSpeaker.cpp), so
// that the page's speech module, built for the browser, takes the speech alone.
namespace pap {

namespace {

int appendBytes(void* user, const unsigned char* data, opus_int32 size) {
    auto* out = static_cast<NameSpeaker::OggOpus*>(user);
    out->insert(out->end(), data, data + size);
    return 0;
}

int closeNothing(void*) {
    return 0;
}

} // namespace

NameSpeaker::OggOpus NameSpeaker::encode(const Speech& speech, const std::string& text) const {
    OggOpus bytes;
    const OpusEncCallbacks callbacks{appendBytes, closeNothing};
    OggOpusComments* comments = ope_comments_create();
    ope_comments_add(comments, "TITLE", text.c_str());
    int error = 0;
    OggOpusEnc* encoder = ope_encoder_create_callbacks(&callbacks, &bytes, comments, rate_, 1, 0, &error);
    ope_comments_destroy(comments);
    if (!encoder) throw SpeechError(std::string("the Opus encoder cannot start: ") + ope_strerror(error));
    ope_encoder_ctl(encoder, OPUS_SET_BITRATE(SpeakerVoice::bitsPerSecond));
    ope_encoder_ctl(encoder, OPUS_SET_SIGNAL(OPUS_SIGNAL_VOICE));
    // Half the encoder's effort: a third less time, and espeak's voice loses nothing audible.
    ope_encoder_ctl(encoder, OPUS_SET_COMPLEXITY(5));
    error = ope_encoder_write(encoder, speech.data(), static_cast<int>(speech.size()));
    if (error == OPE_OK) error = ope_encoder_drain(encoder);
    ope_encoder_destroy(encoder);
    if (error != OPE_OK)
        throw SpeechError("cannot encode the voice of \"" + text + "\": " + ope_strerror(error));
    return bytes;
}

} // namespace pap
