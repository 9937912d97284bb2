#pragma once

#include <filesystem>
#include <stdexcept>

namespace pap {

// The game's data (scene, categories and what they use) cannot be found.
struct DataFolderError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The folder of the game's own data, found from where the program itself lies
// (share/peekapair beside its bin/ folder), so that an installed copy and the
// build tree both play without options, wherever they were put. Throws
// DataFolderError naming the file it looked for.
std::filesystem::path findDataFolder();

} // namespace pap
