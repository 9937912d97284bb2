#pragma once

#include "engine/Registry.h"

namespace pap {

// Registers the promotion's component classes by the names a scene uses.
void registerPromoComponents(ComponentRegistry& registry);

} // namespace pap
