// What every platform's emoji font shares. Each platform opens the font and
// answers hasGlyph its own way (platform/linux, platform/web).
#include "platform/EmojiFont.h"

namespace pap {

namespace {

constexpr char32_t variationSelector16 = 0xFE0F;
constexpr char32_t zeroWidthJoiner = 0x200D;

} // namespace

std::optional<char32_t> firstMissingGlyph(const std::vector<char32_t>& sequence,
                                          const std::function<bool(char32_t)>& hasGlyph) {
    for (char32_t cp : sequence) {
        if (cp == variationSelector16 || cp == zeroWidthJoiner) continue;
        if (!hasGlyph(cp)) return cp;
    }
    return std::nullopt;
}

} // namespace pap
