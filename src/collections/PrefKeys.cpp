/*
 * Builds and recognises the names under which progress is stored, and converts between level
 * numbers and mode names. Two readers of mode names differ in strictness: levelNumberOfMode takes
 * the digits after the last "l", whereas levelOfModeName accepts only the exact spelling of a
 * level in range. Both parse through parseDecimal.
 */
#include "collections/PrefKeys.h"

#include <charconv>
#include <string_view>

namespace pap {

namespace {

constexpr std::string_view levelPrefix = "Level";
constexpr std::string_view buttonSuffix = "Button";

bool allDigits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// The digit check comes first because from_chars would accept a leading minus. A number too large
// for int gives an empty result.
std::optional<int> parseDecimal(std::string_view digits) {
    if (!allDigits(digits)) return std::nullopt;
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

} // namespace

std::string completionKey(int level) {
    return std::string(levelPrefix) + std::to_string(level) + std::string(buttonSuffix);
}

std::optional<int> levelNumberOfMode(const std::string& mode) {
    const auto lastL = mode.rfind('l');
    if (lastL == std::string::npos) return std::nullopt;
    return parseDecimal(std::string_view(mode).substr(lastL + 1));
}

// Leading zeros vanish on the way through the number: "Level007" gives "Level7Button".
std::optional<std::string> completionKeyOfMode(const std::string& mode) {
    const auto level = levelNumberOfMode(mode);
    if (!level) return std::nullopt;
    return completionKey(*level);
}

bool isLevelKeyForm(const std::string& name) {
    const std::string_view text(name);
    if (!text.starts_with(levelPrefix)) return false;
    if (text.size() == levelPrefix.size()) return true;
    if (!text.ends_with(buttonSuffix)) return false;
    // Keeps the unsigned subtraction below from wrapping around.
    if (text.size() < levelPrefix.size() + buttonSuffix.size()) return false;
    // For "Level37Button" this is substr(5, 13 - 5 - 6), the "37". "LevelButton" leaves an empty
    // middle, which allDigits refuses.
    return allDigits(text.substr(levelPrefix.size(), text.size() - levelPrefix.size() - buttonSuffix.size()));
}

bool isGrownUpsKey(const std::string& name) {
    return name.starts_with(grownUpsKeyPrefix);
}

bool isGameKey(const std::string& name) {
    return isLevelKeyForm(name) || name == soundOffKey || isGrownUpsKey(name);
}

std::string modeName(int level) {
    return std::string(levelPrefix) + std::to_string(level);
}

std::optional<int> levelOfModeName(const std::string& mode) {
    const std::string_view text(mode);
    if (!text.starts_with(levelPrefix)) return std::nullopt;
    const std::string_view digits = text.substr(levelPrefix.size());
    // Only the canonical spelling names a level: no sign, no blank, no leading zero.
    if (digits.empty() || digits.front() == '0') return std::nullopt;
    const auto level = parseDecimal(digits);
    // "Level101" parses well but is refused here as above lastLevel.
    if (!level || *level < firstLevel || *level > lastLevel) return std::nullopt;
    return level;
}

} // namespace pap
