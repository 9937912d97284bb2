/*
 * Turns the names of pictures and photos into text for a voice to say. Word breaks are found by
 * looking at a character and its direct neighbours, so splitting keeps no state and gives the same
 * result for the same name. A picture's JSON takes one of two paths, chosen by language, and a
 * field that is absent or of the wrong type counts as not given.
 */
#include "scene/SpokenText.h"

#include <cctype>

namespace pap {

namespace {

// The cast is needed here and in the two tests below: a byte of a non-ASCII letter is negative
// where char is signed, and std::isupper is undefined for it.
bool upper(char c) {
    return std::isupper(static_cast<unsigned char>(c)) != 0;
}
bool lower(char c) {
    return std::islower(static_cast<unsigned char>(c)) != 0;
}
bool digit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// Whether a new word starts at position i of name.
bool wordStarts(const std::string& name, std::size_t i) {
    if (i == 0) return false;
    const char before = name[i - 1], here = name[i];
    const bool next = i + 1 < name.size();
    if (upper(here) && (lower(before) || digit(before))) return true;            // fireTruck
    if (upper(here) && upper(before) && next && lower(name[i + 1])) return true; // TRex
    if (digit(here) != digit(before)) return true;                               // Bottle2
    return false;
}

} // namespace

std::string wordsOfName(const std::string& name) {
    std::string words;
    for (std::size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        // The tests read name, never the lowered copy in c. "CDPlayer" breaks only before the P,
        // which has a lowercase letter after it, and gives "CD player".
        if (wordStarts(name, i)) {
            words += ' ';
            // Later words are plain words ("Fire truck"); a run of capitals stays ("CD").
            if (i + 1 < name.size() && lower(name[i + 1]))
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        words += c;
    }
    return words;
}

std::string spokenPhotoName(const std::string& name) {
    std::string words = name;
    for (char& c : words)
        if (c == '_') c = ' ';
    // A capital after an underscore now follows a space, which starts no new word, so it stays:
    // "red_Car" gives "red Car".
    return wordsOfName(words);
}

std::optional<std::string> spokenText(const nlohmann::json& picture, const std::string& language) {
    if (!picture.is_object()) return std::nullopt;
    // An empty "say" falls back to the name, but a missing or empty translation gives nothing, not
    // the English text.
    if (language == "en") {
        const auto say = picture.find("say");
        if (say != picture.end() && say->is_string() && !say->get_ref<const std::string&>().empty())
            return say->get<std::string>();
        const auto name = picture.find("name");
        if (name == picture.end() || !name->is_string()) return std::nullopt;
        return wordsOfName(name->get<std::string>());
    }
    const auto names = picture.find("names");
    if (names == picture.end() || !names->is_object()) return std::nullopt;
    const auto text = names->find(language);
    if (text == names->end() || !text->is_string() || text->get_ref<const std::string&>().empty())
        return std::nullopt;
    return text->get<std::string>();
}

} // namespace pap
