#include "app/DataFolder.h"

#include <string>
#include <system_error>

namespace pap {

std::filesystem::path findDataFolder() {
    std::error_code error;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        throw DataFolderError("cannot tell where the program lies (/proc/self/exe): " + error.message());
    // share/peekapair beside bin/, as the build wrote it for this program.
    const auto folder = (program.parent_path() / PEEKAPAIR_DATA_BESIDE_PROGRAM).lexically_normal();
    if (!std::filesystem::is_regular_file(folder / "scene.json", error))
        throw DataFolderError("the game's data is missing: there is no " + (folder / "scene.json").string() +
                              " (reinstall the game, or give a scene with --scene)");
    return folder;
}

} // namespace pap
