/*
 * Walks outside text one UTF-8 sequence at a time and builds a copy fit for a single log line.
 * utf8Length measures and decodes the sequence at the front, control judges the decoded code
 * point, and printable then copies the bytes or writes an escape. Bytes that do not decode are
 * escaped singly, so the walk always advances.
 */
#include "platform/PrintableText.h"

#include <cstdint>
#include <cstdio>

namespace pap {

namespace {

// The length of the well-formed UTF-8 sequence at the start of text, and its code
// point; 0 where the bytes are no UTF-8 (overlong, surrogate, cut short).
std::size_t utf8Length(std::string_view text, char32_t& point) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    const std::size_t length = lead < 0x80                    ? 1
                               : lead >= 0xC2 && lead <= 0xDF ? 2
                               : lead >= 0xE0 && lead <= 0xEF ? 3
                               : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                              : 0;
    if (length == 0 || text.size() < length) return 0;
    // The shifted mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4.
    // E2 80 AE gives 2, then 0x80, then 0x202E.
    point = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        point = (point << 6) | (byte(i) & 0x3F);
    }
    // Indexed by length: E0 80 80 decodes to 0, below 0x800, and is refused as overlong.
    const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (point < least[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return 0;
    return length;
}

bool control(char32_t point) {
    const bool c0 = point < 0x20 || point == 0x7F;
    const bool c1 = point >= 0x80 && point <= 0x9F;
    // Marks that reorder what follows them on the screen.
    const bool bidi = (point >= 0x202A && point <= 0x202E) || (point >= 0x2066 && point <= 0x2069) ||
                      point == 0x200E || point == 0x200F || point == 0x061C;
    const bool lineBreak = point == 0x2028 || point == 0x2029;
    return c0 || c1 || bidi || lineBreak;
}

} // namespace

std::string printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        char32_t point = 0;
        const std::size_t length = utf8Length(text, point);
        char escape[16];
        if (length == 0) {
            // Dropping one byte only lets a whole character right after a broken one still be
            // read.
            std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned char>(text.front()));
            out += escape;
            text.remove_prefix(1);
            continue;
        }
        if (point == '\n') {
            out += "\\n";
        } else if (point == '\r') {
            out += "\\r";
        } else if (point == '\t') {
            out += "\\t";
        } else if (control(point)) {
            std::snprintf(escape, sizeof escape, point < 0x80 ? "\\x%02X" : "\\u%04X",
                          static_cast<unsigned>(point));
            out += escape;
        } else {
            // A backslash is copied as it is, which is why escaped text passes through unchanged.
            out.append(text.substr(0, length));
        }
        text.remove_prefix(length);
    }
    return out;
}

} // namespace pap
