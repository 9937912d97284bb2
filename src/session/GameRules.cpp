/*
 * Puts together the context that scenes are read against, joining the caller's registry and
 * pictures with this game's card class, click method and checks of picture names and sounds.
 */
#include "session/GameRules.h"

#include "collections/PrefKeys.h"
#include "game/RegisterComponents.h"
#include "sound/SoundTable.h"

namespace pap {

namespace {

// An empty result means the name may be used. The first test that matches supplies the message.
std::string gameKeyProblem(const std::string& name) {
    if (isLevelKeyForm(name))
        return "the picture name \"" + name +
               "\" has the form of a level key; marking the picture seen would set that key";
    if (isGrownUpsKey(name))
        return "the picture name \"" + name + "\" starts with \"" + grownUpsKeyPrefix +
               "\", which the grown-ups' choices keep for themselves";
    if (isGameKey(name))
        return "the picture name \"" + name +
               "\" is the key of the sound switch; marking the picture seen would switch the sound off";
    return {};
}

} // namespace

SceneContext gameSceneContext(const ComponentRegistry& registry, const PictureCoverage& pictures) {
    // Values go to the members by position, so their order must follow SceneContext. GameSession
    // sets the photo fields and the log afterwards.
    return SceneContext{
        registry, pictures, cardClassName, cardClickMethod, gameKeyProblem, &SoundTable::problemWith, nullptr,
        {},       {},       nullptr};
}

} // namespace pap
