// The emoji font of the browser build. The page has no FreeType: the picture
// atlas's index, written at build time from the colour emoji font itself, lists
// the code points that font has, and this answers from that list exactly as the
// desktop's font answers.
#include "platform/EmojiFont.h"

#include "platform/web/AtlasIndex.h"

#include <algorithm>
#include <utility>

namespace pap {

using CodePointRanges = std::vector<std::pair<char32_t, char32_t>>;

EmojiFont::EmojiFont(const std::filesystem::path& file) {
    AtlasIndex index = readAtlasIndex(file);
    file_ = std::move(index.font);
    std::sort(index.codePoints.begin(), index.codePoints.end());
    face_ = new CodePointRanges(std::move(index.codePoints));
}

EmojiFont::EmojiFont(std::filesystem::path font, CodePointRanges codePoints) : file_(std::move(font)) {
    std::sort(codePoints.begin(), codePoints.end());
    face_ = new CodePointRanges(std::move(codePoints));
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
