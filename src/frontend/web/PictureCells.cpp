/*
 * Finds a look's cell by making its atlas key and searching the index, which is held by reference
 * and must outlive this object.
 */
#include "frontend/web/PictureCells.h"

#include "frontend/web/PictureKey.h"

#include <utility>

namespace pap {

PictureCells::PictureCells(const AtlasIndex& index, std::filesystem::path assetsDir)
    : assetsDir_(std::move(assetsDir)), index_(index) {}

PictureCells::Cell PictureCells::cellOf(const PictureLook& look) const {
    const auto it = index_.pictures.find(atlasKeyOf(look, assetsDir_));
    return it == index_.pictures.end() ? Cell{} : it->second;
}

} // namespace pap
