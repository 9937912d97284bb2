/*
 * Fills one registry with the component classes of all the folders it includes, by calling each
 * folder's registration function once on the same object. The engine's own classes go in first,
 * then the game's.
 */
#include "game/RegisterComponents.h"

#include "ads/AdsComponents.h"
#include "camera/CameraComponents.h"
#include "collections/CollectionComponents.h"
#include "engine/Engine.h"
#include "profiles/ProfileComponents.h"
#include "promo/PromoComponents.h"
#include "together/TogetherComponents.h"

namespace pap {

void registerAllComponents(ComponentRegistry& registry) {
    registerEngineComponents(registry);
    registerMatchGameComponents(registry);
    registerCollectionComponents(registry);
    registerCameraComponents(registry);
    registerAdsComponents(registry);
    registerPromoComponents(registry);
    registerTogetherComponents(registry);
    registerProfileComponents(registry);
}

} // namespace pap
