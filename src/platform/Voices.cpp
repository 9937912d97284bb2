/*
 * Chooses the language that picture names are spoken in, and turns picture names into sounds and
 * back. One constant table drives the choice: spokenLanguages lists its codes in table order, and
 * settings, locales and browser tags are all matched against that list. spokenLanguageOf reduces a
 * locale to one of those codes, and an empty result tells its caller to go on to the next
 * candidate or to fall back to the first entry. chooseLanguage tries the setting before it reads
 * the environment.
 */
#include "platform/Voices.h"

#include <algorithm>
#include <cctype>

namespace pap {

namespace {

const std::string sayPrefix = "say:";

struct SpokenLanguage {
    const char* code;
    const char* ownName;
};

// English first; the rest in the order their stored choice numbers them.
constexpr SpokenLanguage languageTable[] = {
    {"en", "English"},
    {"fr", "Fran\u00e7ais"},
    {"de", "Deutsch"},
    {"es", "Espa\u00f1ol"},
    {"it", "Italiano"},
    {"pt-BR", "Portugu\u00eas (Brasil)"},
    {"pt-PT", "Portugu\u00eas (Portugal)"},
    {"nl", "Nederlands"},
    {"pl", "Polski"},
    {"sv", "Svenska"},
    {"tr", "T\u00fcrk\u00e7e"},
    {"cs", "\u010ce\u0161tina"},
    {"fi", "Suomi"},
};

// The match is exact, case included: "pt-BR" passes and "pt-br" does not, so locales are
// normalised before they get here.
bool isSpoken(const std::string& language) {
    const auto& all = spokenLanguages();
    return std::find(all.begin(), all.end(), language) != all.end();
}

std::string lowered(std::string_view text) {
    std::string out;
    // The cast matters where char is signed: std::tolower is undefined for negative values other
    // than EOF.
    for (char c : text) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The leading run of ASCII letters of text, from position at.
std::string_view lettersFrom(std::string_view text, std::size_t at) {
    // Without this check, substr would throw for a position past the end.
    if (at >= text.size()) return {};
    std::size_t end = at;
    while (end < text.size() && std::isalpha(static_cast<unsigned char>(text[end]))) ++end;
    return text.substr(at, end - at);
}

} // namespace

const std::vector<std::string>& spokenLanguages() {
    // Built once, on the first call, so callers can keep the reference.
    static const std::vector<std::string> languages = [] {
        std::vector<std::string> codes;
        for (const SpokenLanguage& l : languageTable) codes.emplace_back(l.code);
        return codes;
    }();
    return languages;
}

std::string languageOwnName(const std::string& language) {
    for (const SpokenLanguage& l : languageTable)
        if (language == l.code) return l.ownName;
    return language;
}

// For "pt_BR.UTF-8" the letters stop at "_" and give "pt", then the region's stop at "." and give
// "BR", so the result is "pt-BR".
std::string spokenLanguageOf(std::string_view locale) {
    const std::string language = lowered(lettersFrom(locale, 0));
    if (language.empty() || language == "c" || language == "posix") return {};
    const bool regionFollows =
        language.size() < locale.size() && (locale[language.size()] == '_' || locale[language.size()] == '-');
    std::string region; // as BCP 47 writes it: "BR"
    if (regionFollows)
        for (char c : lettersFrom(locale, language.size() + 1))
            region += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // With no region the candidate is "fr-", which equals no code, and the bare language is tried
    // next.
    if (isSpoken(language + "-" + region)) return language + "-" + region;
    if (isSpoken(language)) return language;
    if (language == "pt") return "pt-PT";
    return {};
}

std::string firstSpokenLanguage(const std::vector<std::string>& tags) {
    for (const std::string& tag : tags)
        if (std::string language = spokenLanguageOf(tag); !language.empty()) return language;
    return spokenLanguages().front();
}

Sound spokenName(const std::string& pictureName) {
    return Sound{sayPrefix + pictureName};
}

std::optional<std::string> pictureSpokenBy(const Sound& sound) {
    // The size test also turns away a bare "say:", which names no picture.
    if (sound.name.size() <= sayPrefix.size() || sound.name.compare(0, sayPrefix.size(), sayPrefix) != 0)
        return std::nullopt;
    return sound.name.substr(sayPrefix.size());
}

bool isVoiceFileName(const std::string& name) {
    return !name.empty() && name.size() <= 64 &&
           std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isalnum(c) != 0; });
}

std::string chooseLanguage(const std::string& setting, const EnvironmentLookup& lookup) {
    if (isSpoken(setting)) return setting;
    // A missing lookup and an unset variable both read as empty text.
    const auto variable = [&](const char* name) -> std::string_view {
        const char* value = lookup ? lookup(name) : nullptr;
        return value ? value : "";
    };
    // LANGUAGE lists the languages in order of preference; one the game does not
    // speak gives way to the next, and a list of none of them to the locale.
    std::string_view list = variable("LANGUAGE");
    // "ja:pt_BR:en" drops "ja" and returns "pt-BR". Without a colon the whole rest is tried, then
    // the list is emptied, which ends the loop.
    while (!list.empty()) {
        const std::size_t colon = list.find(':');
        if (std::string language = spokenLanguageOf(list.substr(0, colon)); !language.empty())
            return language;
        list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
    }
    // The first locale variable that is set decides, as it does for the C library.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const std::string_view value = variable(name);
        if (value.empty()) continue;
        const std::string language = spokenLanguageOf(value);
        // With LC_ALL "ja_JP" and LANG "fr_FR" the answer is English: LANG is not consulted.
        return language.empty() ? spokenLanguages().front() : language;
    }
    return spokenLanguages().front();
}

} // namespace pap
