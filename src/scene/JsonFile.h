#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

namespace pap {

// The scene's files keep their keys in the order written: components run, and
// grids expand, in the order a designer reads them.
using Json = nlohmann::ordered_json;

// The whole of a file, as it is on disk. Throws SceneError naming why it cannot
// be read (a folder, no file, a failed read).
std::string readFileBytes(const std::filesystem::path& file);

// Reads and parses one JSON file. Bad syntax is refused with its line and
// column; a key written twice in one object is refused with its JSON place,
// since the second would silently win. Throws SceneError.
Json readJsonFile(const std::filesystem::path& file);

// A key appended to a JSON pointer, escaped as JSON pointers require.
std::string jsonPlace(const std::string& parent, const std::string& key);
std::string jsonPlace(const std::string& parent, std::size_t index);

} // namespace pap
