#include "session/GameRules.h"

#include "collections/PrefKeys.h"
#include "game/RegisterComponents.h"

namespace pap {

namespace {

std::string levelKeyProblem(const std::string& name) {
    if (!isLevelKeyForm(name)) return {};
    return "the picture name \"" + name +
           "\" has the form of a level key; marking the picture seen would set that key";
}

} // namespace

SceneContext gameSceneContext(const ComponentRegistry& registry, const PictureCoverage& pictures) {
    return SceneContext{registry, pictures, cardClassName, cardClickMethod, levelKeyProblem, nullptr,
                        {},       {},       nullptr};
}

} // namespace pap
