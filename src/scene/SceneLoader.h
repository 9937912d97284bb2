#pragma once

#include "engine/Engine.h"
#include "scene/SceneContext.h"
#include "scene/SceneDescription.h"
#include "scene/SceneError.h"

#include <filesystem>
#include <memory>

namespace pap {

// A scene file read and checked once, with its categories; building it into an
// engine afterwards (at start and at every reload) makes the objects only.
class SceneLoader {
public:
    // Reads and checks the file now against the caller's component classes and
    // pictures. Throws SceneError.
    SceneLoader(std::filesystem::path sceneFile, const SceneContext& context);
    // The same scene from its prepared form (PreparedScene.h) when preparedFile
    // is given and serves: no JSON read, nothing checked again. Otherwise, with a
    // line on the context's log saying why, the scene file as above.
    SceneLoader(std::filesystem::path sceneFile, const SceneContext& context,
                const std::filesystem::path& preparedFile);

    const SceneDescription& description() const { return *scene_; }
    // Builds the scene into the engine, after the roots it has. The engine's
    // registry holds the classes the scene was checked against.
    void build(Engine& engine) const;
    // The scene of index 0 for Engine::setSceneFactory; other indexes throw.
    SceneFactory factory() const;

private:
    std::shared_ptr<const SceneDescription> scene_;
};

// The default scene of the game: scene.json in the assets folder.
std::filesystem::path defaultSceneFile();

// The scene of index 0 for Engine::setSceneFactory. The file is read and checked
// at once, so a bad scene is refused here, before anything else starts; every
// load afterwards builds from what was read.
SceneFactory makeSceneFactory(std::filesystem::path sceneFile, const SceneContext& context);

// Reads and checks a scene file and everything it uses, without an engine, so
// that the program can refuse a bad scene before it opens the preference store.
// Throws SceneError with one message naming the file, the place and the fault.
void validateSceneFile(const std::filesystem::path& sceneFile, const SceneContext& context);

// Reads the scene file (checked against the context, whose registry is the
// engine's), makes it the engine's scene of index 0 and loads it now.
void loadScene(Engine& engine, const std::filesystem::path& sceneFile, const SceneContext& context);

} // namespace pap
