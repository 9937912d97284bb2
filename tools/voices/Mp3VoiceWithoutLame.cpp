#include "Mp3Voice.h"

namespace pap {

// The tool as built without PEEKAPAIR_MP3_VOICES (the desktop's voices are Ogg Opus alone).
bool canWriteMp3() {
    return false;
}

std::vector<std::uint8_t> mp3Of(const std::vector<std::int16_t>&, int) {
    throw Mp3Error("built without LAME (PEEKAPAIR_MP3_VOICES), so no MP3 can be made");
}

} // namespace pap
