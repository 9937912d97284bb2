/*
 * Reads a scene once into a constant description and builds objects from it as often as asked.
 * Both constructors fill the same shared pointer, from the parser or from a prepared form, so
 * build and the factories need not know which it was. The free functions work through a loader
 * that lives only for the call.
 */
#include "scene/SceneLoader.h"

#include "scene/PreparedScene.h"
#include "scene/SceneBuilder.h"
#include "scene/SceneParser.h"

#include <stdexcept>

namespace pap {

SceneLoader::SceneLoader(std::filesystem::path sceneFile, const SceneContext& context)
    : scene_(std::make_shared<const SceneDescription>(SceneParser(std::move(sceneFile), context).parse())) {}

SceneLoader::SceneLoader(std::filesystem::path sceneFile, const SceneContext& context,
                         const std::filesystem::path& preparedFile) {
    std::optional<SceneDescription> prepared;
    // The path is only lent here; it is moved below, when no prepared scene came back and the
    // parser needs it.
    if (!preparedFile.empty()) prepared = readPreparedSceneFile(preparedFile, sceneFile, context);
    scene_ =
        prepared
            ? std::make_shared<const SceneDescription>(std::move(*prepared))
            : std::make_shared<const SceneDescription>(SceneParser(std::move(sceneFile), context).parse());
}

void SceneLoader::build(Engine& engine) const {
    buildScene(engine, *scene_);
}

SceneFactory SceneLoader::factory() const {
    // The factory shares the description instead of pointing to its loader, so it outlives the
    // loader, as makeSceneFactory needs.
    return [scene = scene_](Engine& engine, int sceneIndex) {
        if (sceneIndex != 0)
            throw std::out_of_range("the game has one scene, of index 0 (" + scene->file.string() +
                                    "); there is no scene " + std::to_string(sceneIndex));
        buildScene(engine, *scene);
    };
}

std::filesystem::path defaultSceneFile() {
    return std::filesystem::path(PEEKAPAIR_ASSETS_DIR) / "scene.json";
}

SceneFactory makeSceneFactory(std::filesystem::path sceneFile, const SceneContext& context) {
    return SceneLoader(std::move(sceneFile), context).factory();
}

void validateSceneFile(const std::filesystem::path& sceneFile, const SceneContext& context) {
    SceneLoader{sceneFile, context};
}

void loadScene(Engine& engine, const std::filesystem::path& sceneFile, const SceneContext& context) {
    engine.setSceneFactory(SceneLoader(sceneFile, context).factory());
    engine.loadSceneNow(0);
}

} // namespace pap
