#include "frontend/web/PictureCells.h"

#include "platform/Picture.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <stdexcept>

namespace pap {

namespace {

// The same keys as the atlas was made with (the desktop's PictureImages::keyOf).
std::string keyOf(const PictureLook& look) {
    if (!look.emoji.empty()) return "emoji:" + look.emoji;
    if (!look.imageFile.empty()) return "file:" + look.imageFile;
    return {};
}

} // namespace

PictureCells::PictureCells(const std::filesystem::path& indexFile) {
    std::ifstream in(indexFile);
    if (!in) throw std::runtime_error("cannot open the picture atlas's index " + indexFile.string());
    try {
        const auto index = nlohmann::json::parse(in);
        for (const auto& [key, cell] : index.at("pictures").items())
            cells_[key] = {cell.at(0).get<int>(), cell.at(1).get<int>(), cell.at(2).get<int>(),
                           cell.at(3).get<int>(), cell.at(4).get<int>()};
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error("the picture atlas's index " + indexFile.string() +
                                 " is damaged: " + e.what());
    }
}

PictureCells::Cell PictureCells::cellOf(const PictureLook& look) const {
    const auto it = cells_.find(keyOf(look));
    return it == cells_.end() ? Cell{} : it->second;
}

} // namespace pap
