#pragma once

#include "engine/Registry.h"

namespace pap {

// Registers the camera's component classes by the names a scene uses.
void registerCameraComponents(ComponentRegistry& registry);

} // namespace pap
