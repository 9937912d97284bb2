#include "game/RegisterComponents.h"

namespace pap {

void registerPromoComponents(ComponentRegistry& registry) {
    (void)registry;
}

} // namespace pap
