#pragma once

#include <filesystem>
#include <string>
#include <unordered_map>

namespace pap {

struct PictureLook;

// Where each picture lies in the picture atlas: its page and rectangle, from the
// atlas's index (written at build time by make_picture_atlas).
class PictureCells {
public:
    struct Cell {
        int page = -1; // -1: the atlas has no pixels for it (a plain background)
        int x = 0, y = 0, width = 0, height = 0;
    };

    // Throws std::runtime_error naming the file when it cannot be read. Image
    // files are looked up by their place in assetsDir.
    PictureCells(const std::filesystem::path& indexFile, std::filesystem::path assetsDir);

    // The cell of a look; page -1 when the atlas has none.
    Cell cellOf(const PictureLook& look) const;
    std::size_t size() const { return cells_.size(); }

private:
    std::filesystem::path assetsDir_;
    std::unordered_map<std::string, Cell> cells_;
};

} // namespace pap
