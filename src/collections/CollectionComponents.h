#pragma once

#include "engine/Registry.h"

namespace pap {

// Registers the categories', the gallery's and the level select's component classes by the names a scene
// uses.
void registerCollectionComponents(ComponentRegistry& registry);

} // namespace pap
