#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pap {

// The code points of a UTF-8 text; empty when the text is not well-formed UTF-8
// (overlong forms, surrogates and values past U+10FFFF included).
std::optional<std::vector<char32_t>> decodeUtf8(std::string_view text);

// "U+1F436".
std::string codePointName(char32_t codePoint);

} // namespace pap
