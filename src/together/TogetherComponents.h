#pragma once

#include "engine/Registry.h"

namespace pap {

// Registers the together game's component classes by the names a scene uses.
void registerTogetherComponents(ComponentRegistry& registry);

} // namespace pap
