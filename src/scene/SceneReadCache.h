#pragma once

#include "scene/SceneDescription.h"

#include <filesystem>
#include <memory>

namespace pap {

// The scene read last against the game's own component classes, kept so that
// checking a scene file before the game starts and then loading it reads the
// file once. A kept scene is given only while its file and every category file
// it read are unchanged on disk (same size and modification time).
class SceneReadCache {
public:
    static std::shared_ptr<const SceneDescription> find(const std::filesystem::path& sceneFile);
    static void remember(std::shared_ptr<const SceneDescription> scene);
};

} // namespace pap
