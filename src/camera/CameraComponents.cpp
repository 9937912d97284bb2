#include "game/RegisterComponents.h"

namespace pap {

void registerCameraComponents(ComponentRegistry& registry) {
    (void)registry;
}

} // namespace pap
