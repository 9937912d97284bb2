#pragma once

#include "engine/Registry.h"

namespace pap {

// Registers the advertising component classes by the names a scene uses.
void registerAdsComponents(ComponentRegistry& registry);

} // namespace pap
