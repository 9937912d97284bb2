#pragma once

#include <filesystem>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace pap {

// Where a picture lies in the picture atlas: its page and rectangle.
struct AtlasCell {
    int page = -1; // -1: the atlas has no pixels for it (a plain background)
    int x = 0, y = 0, width = 0, height = 0;
};

// The picture atlas's index, written at build time by make_picture_atlas from
// the colour emoji font itself. The page's pictures and the emoji font's code
// points both come from it, so it is read once.
struct AtlasIndex {
    std::filesystem::path font; // the font the atlas was drawn from, as messages name it
    // The code points the font has: ranges, first and last included.
    std::vector<std::pair<char32_t, char32_t>> codePoints;
    std::unordered_map<std::string, AtlasCell> pictures; // by their atlas key
};

// Throws std::runtime_error naming the file when it cannot be read or lacks a part.
AtlasIndex readAtlasIndex(const std::filesystem::path& file);

} // namespace pap
