// The emoji font of the browser build. The page has no FreeType: the picture
// atlas's index, written at build time from the colour emoji font itself, lists
// the code points that font has, and this answers from that list exactly as the
// desktop's font answers.
#include "platform/EmojiFont.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <utility>

namespace pap {

namespace {

// Ranges of code points, first and last included, sorted by their first.
using CodePointRanges = std::vector<std::pair<char32_t, char32_t>>;

struct FontIndex {
    std::filesystem::path font; // the font the list was read from, as messages name it
    CodePointRanges ranges;
};

FontIndex readIndex(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in)
        throw std::runtime_error("cannot open the emoji font's index " + file.string() +
                                 " (the picture atlas of the browser build)");
    FontIndex out;
    auto& ranges = out.ranges;
    try {
        const auto index = nlohmann::json::parse(in);
        out.font = index.at("font").get<std::string>();
        for (const auto& range : index.at("codePoints"))
            ranges.emplace_back(range.at(0).get<char32_t>(), range.at(1).get<char32_t>());
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error("the emoji font's index " + file.string() +
                                 " has no list of code points: " + e.what());
    }
    std::sort(ranges.begin(), ranges.end());
    return out;
}

} // namespace

EmojiFont::EmojiFont(const std::filesystem::path& file) {
    FontIndex index = readIndex(file);
    file_ = std::move(index.font);
    face_ = new CodePointRanges(std::move(index.ranges));
}

EmojiFont::~EmojiFont() {
    delete static_cast<CodePointRanges*>(face_);
}

bool EmojiFont::hasGlyph(char32_t codePoint) const {
    const auto& ranges = *static_cast<const CodePointRanges*>(face_);
    auto after = std::upper_bound(ranges.begin(), ranges.end(), std::make_pair(codePoint, char32_t(-1)));
    return after != ranges.begin() && std::prev(after)->second >= codePoint;
}

} // namespace pap
