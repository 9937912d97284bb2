/*
 * Loads the atlas's JSON index into a map once, then finds a look's cell by the key atlasKeyOf()
 * builds, so the index must spell its keys the same way.
 */
#include "frontend/web/PictureCells.h"

#include "frontend/web/PictureKey.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <stdexcept>

namespace pap {

PictureCells::PictureCells(const std::filesystem::path& indexFile, std::filesystem::path assetsDir)
    : assetsDir_(std::move(assetsDir)) {
    std::ifstream in(indexFile);
    if (!in) throw std::runtime_error("cannot open the picture atlas's index " + indexFile.string());
    try {
        const auto index = nlohmann::json::parse(in);
        // Each entry lists page, x, y, width and height in Cell's order. at() throws on an entry
        // that is too short, which ends as the "is damaged" error below.
        for (const auto& [key, cell] : index.at("pictures").items())
            cells_[key] = {cell.at(0).get<int>(), cell.at(1).get<int>(), cell.at(2).get<int>(),
                           cell.at(3).get<int>(), cell.at(4).get<int>()};
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error("the picture atlas's index " + indexFile.string() +
                                 " is damaged: " + e.what());
    }
}

PictureCells::Cell PictureCells::cellOf(const PictureLook& look) const {
    const auto it = cells_.find(atlasKeyOf(look, assetsDir_));
    return it == cells_.end() ? Cell{} : it->second;
}

} // namespace pap
