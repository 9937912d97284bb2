#pragma once

#include "scene/SceneContext.h"

namespace pap {

// What this game reads its scenes against: the session's component classes,
// the platform's pictures, its boards' cards (CustomButton, clicked through
// SendInputMainScript), no picture named like a level key or the sound
// switch's key, since marking such a picture seen would set that key, and no
// sound the game's sound table has not.
SceneContext gameSceneContext(const ComponentRegistry& registry, const PictureCoverage& pictures);

} // namespace pap
