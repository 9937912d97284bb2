// The game's scene as the browser's start reads it:
//   make_prepared_scene ASSETS_DIR OUT_DIR [EMOJI_FONT]
// checks ASSETS_DIR/scene.json and everything it uses as the game does, against
// the game's component classes and the emoji font's pictures (those the
// picture atlas is drawn from), then writes into OUT_DIR the assets as the page
// carries them: every JSON file without its spaces, the categories without the
// spoken names (they are made into voices at build time and never read in
// play), the other files as they are; and OUT_DIR/scene.prepared, the scene
// read from those files in its prepared form (scene/PreparedScene.h). The
// prepared scene is read back and written again before it is kept: a form that
// would not give back the same scene stops the build.
#include "game/RegisterComponents.h"
#include "platform/EmojiFont.h"
#include "platform/linux/EmojiRasterizer.h"
#include "scene/JsonFile.h"
#include "scene/PreparedScene.h"
#include "scene/SceneLoader.h"
#include "session/GameRules.h"

#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;
using namespace pap;

namespace {

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (!in) throw std::runtime_error("cannot read " + file.string());
    return bytes.str();
}

// Written only when it changes, so that an unchanged scene links no core again.
void keepFile(const fs::path& file, const std::string& bytes) {
    std::error_code ec;
    if (fs::exists(file, ec) && readFile(file) == bytes) return;
    fs::create_directories(file.parent_path());
    const fs::path partial = file.string() + ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) throw std::runtime_error("cannot write " + partial.string());
    }
    fs::rename(partial, file);
}

// A JSON file as the page carries it: no spaces, and a category's pictures
// without what only the voices are made from.
std::string compacted(const fs::path& relative, const std::string& text) {
    Json json = Json::parse(text);
    if (relative.parent_path() == "categories" && json.contains("pictures"))
        for (Json& picture : json["pictures"])
            if (picture.is_object()) {
                picture.erase("names");
                picture.erase("say");
            }
    return json.dump() + "\n";
}

void copyAssets(const fs::path& from, const fs::path& to) {
    for (const auto& entry : fs::recursive_directory_iterator(from)) {
        if (!entry.is_regular_file()) continue;
        const fs::path relative = entry.path().lexically_relative(from);
        const std::string bytes = readFile(entry.path());
        keepFile(to / relative, relative.extension() == ".json" ? compacted(relative, bytes) : bytes);
    }
}

void run(const fs::path& assets, const fs::path& out, const fs::path& fontFile) {
    ComponentRegistry registry;
    registerAllComponents(registry);
    const EmojiFont font(fontFile);
    const SceneContext context = gameSceneContext(registry, font);
    validateSceneFile(assets / "scene.json", context); // every check, spoken names included
    copyAssets(assets, out);
    const fs::path scene = out / "scene.json", prepared = out / "scene.prepared";
    const SceneLoader loader(scene, context);
    const std::string bytes = writePreparedScene(loader.description(), context);
    const SceneDescription back = readPreparedScene(bytes, prepared, scene, context);
    if (writePreparedScene(back, context) != bytes)
        throw std::runtime_error("the prepared form of " + scene.string() + " does not read back as written");
    keepFile(prepared, bytes);
    std::cout << "make_prepared_scene: " << loader.description().objects.size() << " objects in "
              << bytes.size() << " bytes, " << prepared.string() << '\n';
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::cerr << "usage: make_prepared_scene ASSETS_DIR OUT_DIR [EMOJI_FONT]\n";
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
