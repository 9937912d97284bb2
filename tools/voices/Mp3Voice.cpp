#include "Mp3Voice.h"

#include <lame.h>

#include <memory>
#include <string>

namespace pap {

namespace {

struct LameClose {
    void operator()(lame_global_flags* lame) const { lame_close(lame); }
};
using Lame = std::unique_ptr<lame_global_flags, LameClose>;

Lame monoEncoder(int sampleRate) {
    Lame lame(lame_init());
    if (!lame) throw Mp3Error("LAME cannot start");
    lame_set_num_channels(lame.get(), 1);
    lame_set_mode(lame.get(), MONO);
    lame_set_in_samplerate(lame.get(), sampleRate);
    lame_set_out_samplerate(lame.get(), sampleRate);
    // An average rate rather than a constant one: the frame of a constant 32 kb/s
    // at this rate is too small for the LAME tag.
    lame_set_VBR(lame.get(), vbr_abr);
    lame_set_VBR_mean_bitrate_kbps(lame.get(), mp3BitsPerSecond / 1000);
    lame_set_quality(lame.get(), 2);
    lame_set_bWriteVbrTag(lame.get(), 1);
    if (const int error = lame_init_params(lame.get()); error < 0)
        throw Mp3Error("LAME refuses mono at " + std::to_string(sampleRate) + " Hz, " +
                       std::to_string(mp3BitsPerSecond / 1000) + " kb/s (error " + std::to_string(error) +
                       ")");
    return lame;
}

void check(int written, const char* what) {
    if (written < 0)
        throw Mp3Error(std::string("LAME cannot ") + what + " (error " + std::to_string(written) + ")");
}

} // namespace

bool canWriteMp3() {
    return true;
}

std::vector<std::uint8_t> mp3Of(const std::vector<std::int16_t>& speech, int sampleRate) {
    const Lame lame = monoEncoder(sampleRate);
    const int samples = static_cast<int>(speech.size());
    // LAME's own bound for one call: 1.25 times the samples and 7200 bytes.
    std::vector<std::uint8_t> mp3(static_cast<std::size_t>(samples) * 5 / 4 + 7200);
    const int body = lame_encode_buffer(lame.get(), speech.data(), nullptr, samples, mp3.data(),
                                        static_cast<int>(mp3.size()));
    check(body, "encode the speech");
    const int tail = lame_encode_flush(lame.get(), mp3.data() + body, static_cast<int>(mp3.size()) - body);
    check(tail, "finish the stream");
    mp3.resize(static_cast<std::size_t>(body + tail));
    // The first frame was left empty for the LAME tag, known only now.
    std::uint8_t tag[4096];
    const std::size_t tagBytes = lame_get_lametag_frame(lame.get(), tag, sizeof tag);
    if (tagBytes == 0 || tagBytes > sizeof tag || tagBytes > mp3.size())
        throw Mp3Error("LAME gave no tag frame for the stream's start");
    std::copy(tag, tag + tagBytes, mp3.begin());
    return mp3;
}

} // namespace pap
