#include "game/RegisterComponents.h"

#include "platform/Engine.h"

namespace pap {

void registerAllComponents(ComponentRegistry& registry) {
    registerPlatformComponents(registry);
    registerMatchGameComponents(registry);
    registerCollectionComponents(registry);
    registerCameraComponents(registry);
    registerAdsComponents(registry);
    registerPromoComponents(registry);
}

} // namespace pap
