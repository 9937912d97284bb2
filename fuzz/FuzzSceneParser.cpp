// The scene reader on any bytes: it either gives a checked scene or refuses the
// file with a SceneError; anything else (a crash, a sanitizer report, another
// exception) is a fault.

#include "FuzzFiles.h"
#include "scene/SceneLoader.h"

namespace {

pap::fuzz::WorkFolder& assets() {
    // The folder of the scene: one small category beside it for the scene to use.
    static pap::fuzz::WorkFolder folder;
    static const bool ready = [] {
        std::filesystem::create_directories(folder.path() / "categories");
        std::filesystem::copy_file(std::filesystem::path(PEEKAPAIR_TEST_DATA) / "scenes" / "categories" /
                                       "critters.json",
                                   folder.path() / "categories" / "critters.json");
        return true;
    }();
    (void)ready;
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path scene = assets().path() / "scene.json";
    pap::fuzz::writeFile(scene, data, size);
    try {
        pap::validateSceneFile(scene, pap::fuzz::gameScene());
    } catch (const pap::SceneError& refused) {
        (void)refused.what();
    }
    return 0;
}
