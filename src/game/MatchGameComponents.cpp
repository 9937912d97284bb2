#include "game/RegisterComponents.h"

namespace pap {

void registerMatchGameComponents(ComponentRegistry& registry) {
    (void)registry;
}

} // namespace pap
