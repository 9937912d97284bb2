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

// The speech module that says the family's photos' names, at its one place
// beside the program (lib/peekapair/modules/speech.so beside its bin/ folder): never
// searched for in the current folder or along a search path. Not checked here:
// the game loads it only when a photo's voice must be made. Throws
// DataFolderError when the program cannot tell where it lies.
std::filesystem::path speechModuleFile();

} // namespace pap
