// A category file of any bytes: read as a category or refused with a SceneError.

#include "FuzzFiles.h"
#include "scene/CategoryLoader.h"
#include "scene/SceneError.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static pap::fuzz::WorkFolder assets;
    static const bool ready = std::filesystem::create_directories(assets.path() / "categories");
    (void)ready;
    pap::fuzz::writeFile(assets.path() / "categories" / "fuzzed.json", data, size);
    try {
        const pap::SceneContext scene = pap::fuzz::gameScene();
        pap::CategoryLoader loader(assets.path(), scene.pictures, scene.pictureNameProblem);
        (void)loader.loadCategory("fuzzed");
    } catch (const pap::SceneError& refused) {
        (void)refused.what();
    }
    return 0;
}
