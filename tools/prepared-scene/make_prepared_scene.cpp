// Prepares the game's scene for the browser's start (scene/PreparedScene.h):
//   make_prepared_scene SCENE_FILE OUT_FILE [EMOJI_FONT]
// reads and checks SCENE_FILE and its categories as the game does, against the
// game's component classes and the emoji font's pictures (those the picture
// atlas is drawn from), and writes the description in its prepared form. The
// file is read back and written again before it is kept: a form that would not
// give back the same scene stops the build.
#include "game/RegisterComponents.h"
#include "platform/EmojiFont.h"
#include "platform/Log.h"
#include "platform/linux/EmojiRasterizer.h"
#include "scene/PreparedScene.h"
#include "scene/SceneLoader.h"
#include "session/GameRules.h"

#include <fstream>
#include <iostream>
#include <stdexcept>

namespace fs = std::filesystem;
using namespace pap;

namespace {

void writeFile(const fs::path& file, const std::string& bytes) {
    if (!file.parent_path().empty()) fs::create_directories(file.parent_path());
    const fs::path partial = file.string() + ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) throw std::runtime_error("cannot write " + partial.string());
    }
    fs::rename(partial, file);
}

void run(const fs::path& sceneFile, const fs::path& outFile, const fs::path& fontFile) {
    ComponentRegistry registry;
    registerAllComponents(registry);
    const EmojiFont font(fontFile);
    const SceneContext context = gameSceneContext(registry, font);
    const SceneLoader loader(sceneFile, context);
    const std::string bytes = writePreparedScene(loader.description(), context);
    const SceneDescription back = readPreparedScene(bytes, outFile, sceneFile, context);
    if (writePreparedScene(back, context) != bytes)
        throw std::runtime_error("the prepared form of " + sceneFile.string() +
                                 " does not read back as written");
    writeFile(outFile, bytes);
    std::cout << "make_prepared_scene: " << loader.description().objects.size() << " objects in "
              << bytes.size() << " bytes, " << outFile.string() << '\n';
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::cerr << "usage: make_prepared_scene SCENE_FILE OUT_FILE [EMOJI_FONT]\n";
        return 2;
    }
    try {
        run(argv[1], argv[2], argc == 4 ? fs::path(argv[3]) : EmojiRasterizer::defaultFontFile());
    } catch (const std::exception& e) {
        std::cerr << "make_prepared_scene: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
