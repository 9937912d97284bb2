#pragma once

#include "platform/web/AtlasIndex.h"

#include <filesystem>

namespace pap {

struct PictureLook;

// Where each picture lies in the picture atlas: its page and rectangle, from the
// atlas's index (written at build time by make_picture_atlas).
class PictureCells {
public:
    using Cell = AtlasCell;

    // Image files are looked up by their place in assetsDir.
    PictureCells(const AtlasIndex& index, std::filesystem::path assetsDir);

    // The cell of a look; page -1 when the atlas has none.
    Cell cellOf(const PictureLook& look) const;
    std::size_t size() const { return index_.pictures.size(); }

private:
    std::filesystem::path assetsDir_;
    const AtlasIndex& index_;
};

} // namespace pap
