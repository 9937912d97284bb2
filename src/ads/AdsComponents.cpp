#include "game/RegisterComponents.h"

namespace pap {

void registerAdsComponents(ComponentRegistry& registry) {
    (void)registry;
}

} // namespace pap
