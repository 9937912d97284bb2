#include "scene/SceneLoader.h"

#include "game/RegisterComponents.h"
#include "scene/SceneBuilder.h"
#include "scene/SceneParser.h"

#include <stdexcept>

namespace pap {

namespace {

const ComponentRegistry& gameRegistry(ComponentRegistry& registry) {
    registerAllComponents(registry);
    return registry;
}

std::shared_ptr<const SceneDescription>
readScene(std::filesystem::path file, const ComponentRegistry& registry, std::filesystem::path fontFile) {
    return std::make_shared<const SceneDescription>(
        SceneParser(std::move(file), registry, std::move(fontFile)).parse());
}

} // namespace

SceneLoader::SceneLoader(std::filesystem::path sceneFile) {
    ComponentRegistry registry;
    scene_ = readScene(std::move(sceneFile), gameRegistry(registry), EmojiFont::defaultFile);
}

SceneLoader::SceneLoader(std::filesystem::path sceneFile, const ComponentRegistry& registry,
                         std::filesystem::path emojiFontFile)
    : scene_(readScene(std::move(sceneFile), registry, std::move(emojiFontFile))) {}

void SceneLoader::build(Engine& engine) const {
    buildScene(engine, *scene_);
}

SceneFactory SceneLoader::factory() const {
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

SceneFactory makeSceneFactory(std::filesystem::path sceneFile) {
    return SceneLoader(std::move(sceneFile)).factory();
}

void validateSceneFile(const std::filesystem::path& sceneFile) {
    SceneLoader{sceneFile};
}

void loadScene(Engine& engine, const std::filesystem::path& sceneFile) {
    engine.setSceneFactory(SceneLoader(sceneFile, engine.registry()).factory());
    engine.loadSceneNow(0);
}

} // namespace pap
