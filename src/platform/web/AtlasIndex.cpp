#include "platform/web/AtlasIndex.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace pap {

namespace {

// The whole file in memory: the parser reads a string far faster than a stream.
std::string readText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open the picture atlas's index " + file.string());
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad())
        throw std::runtime_error("cannot read the picture atlas's index " + file.string() + " to its end");
    return text;
}

// A plain (sorted) JSON object: its hundreds of pictures are found by key as
// they are read, where an ordered one would look through all read so far. The
// browser's progress is read by the same JSON kind, so its code is shared.
AtlasIndex indexOf(const nlohmann::json& json) {
    AtlasIndex index;
    index.font = json.at("font").get<std::string>();
    for (const auto& range : json.at("codePoints"))
        index.codePoints.emplace_back(range.at(0).get<char32_t>(), range.at(1).get<char32_t>());
    for (const auto& [key, cell] : json.at("pictures").items())
        index.pictures[key] = {cell.at(0).get<int>(), cell.at(1).get<int>(), cell.at(2).get<int>(),
                               cell.at(3).get<int>(), cell.at(4).get<int>()};
    return index;
}

} // namespace

AtlasIndex readAtlasIndex(const std::filesystem::path& file) {
    const std::string text = readText(file);
    try {
        return indexOf(nlohmann::json::parse(text));
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error("the picture atlas's index " + file.string() + " is damaged: " + e.what());
    }
}

} // namespace pap
