#include "app/DataFolder.h"

#include <string>
#include <system_error>

namespace pap {

namespace {

// The folder the program lies in, as the kernel tells it.
std::filesystem::path programFolder() {
    std::error_code error;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        throw DataFolderError("cannot tell where the program lies (/proc/self/exe): " + error.message());
    return program.parent_path();
}

} // namespace

std::filesystem::path findDataFolder() {
    // share/peekapair beside bin/, as the build wrote it for this program.
    const auto folder = (programFolder() / PEEKAPAIR_DATA_BESIDE_PROGRAM).lexically_normal();
    std::error_code error;
    if (!std::filesystem::is_regular_file(folder / "scene.json", error))
        throw DataFolderError("the game's data is missing: there is no " + (folder / "scene.json").string() +
                              " (reinstall the game, or give a scene with --scene)");
    return folder;
}

std::filesystem::path speechModuleFile() {
    return (programFolder() / PEEKAPAIR_SPEECH_BESIDE_PROGRAM).lexically_normal();
}

} // namespace pap
