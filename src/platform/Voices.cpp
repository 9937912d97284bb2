/*
 * Turns picture names into sounds and back by means of a prefix on the sound's name, and picks the
 * language to speak them in. The list in spokenLanguages decides which codes are accepted, and its
 * first entry is the fallback.
 */
#include "platform/Voices.h"

#include <algorithm>
#include <cctype>

namespace pap {

namespace {

const std::string sayPrefix = "say:";

bool isSpoken(const std::string& language) {
    const auto& all = spokenLanguages();
    return std::find(all.begin(), all.end(), language) != all.end();
}

// "fr_FR.UTF-8" and "fr" give "fr"; "C" and "POSIX" give nothing.
std::string languageOfLocale(const std::string& locale) {
    std::string code;
    for (char c : locale) {
        if (!std::isalpha(static_cast<unsigned char>(c))) break;
        // The casts matter: these functions are undefined for negative values, which bytes above
        // 127 have where char is signed.
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return code;
}

} // namespace

const std::vector<std::string>& spokenLanguages() {
    static const std::vector<std::string> languages = {"en", "fr", "de", "es"};
    return languages;
}

Sound spokenName(const std::string& pictureName) {
    return Sound{sayPrefix + pictureName};
}

std::optional<std::string> pictureSpokenBy(const Sound& sound) {
    // The prefix alone names no picture, so "say:" gives nullopt while "say:Dog" gives "Dog".
    if (sound.name.size() <= sayPrefix.size() || sound.name.compare(0, sayPrefix.size(), sayPrefix) != 0)
        return std::nullopt;
    return sound.name.substr(sayPrefix.size());
}

bool isVoiceFileName(const std::string& name) {
    // The test for an empty name is needed because all_of is true for an empty range.
    return !name.empty() && name.size() <= 64 &&
           std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isalnum(c) != 0; });
}

std::string chooseLanguage(const std::string& setting, const EnvironmentLookup& lookup) {
    if (isSpoken(setting)) return setting;
    // The first locale variable that is set decides, as it does for the C library.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = lookup ? lookup(variable) : nullptr;
        if (!value || !*value) continue;
        const std::string language = languageOfLocale(value);
        // A variable that is set ends the search even when its language is not spoken:
        // LC_ALL=it_IT with LANG=fr_FR gives "en".
        return isSpoken(language) ? language : spokenLanguages().front();
    }
    return spokenLanguages().front();
}

} // namespace pap
