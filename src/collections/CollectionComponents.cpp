#include "game/RegisterComponents.h"

namespace pap {

void registerCollectionComponents(ComponentRegistry& registry) {
    (void)registry;
}

} // namespace pap
