#pragma once

#include "platform/Registry.h"

namespace pap {

// Every component class of the game, by the names the scene binds, with the
// platform's own classes.
void registerAllComponents(ComponentRegistry& registry);

// One per folder of the game's components.
void registerMatchGameComponents(ComponentRegistry& registry);  // game/
void registerCollectionComponents(ComponentRegistry& registry); // collections/
void registerCameraComponents(ComponentRegistry& registry);     // camera/
void registerAdsComponents(ComponentRegistry& registry);        // ads/
void registerPromoComponents(ComponentRegistry& registry);      // promo/

} // namespace pap
