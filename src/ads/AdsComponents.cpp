/*
 * Ties text names to ScriptForADS and its members. A C++ member can be renamed while its string
 * stays, but changing a string breaks any scene that uses it.
 */
#include "ads/AdsComponents.h"
#include "ads/ScriptForADS.h"

namespace pap {

void registerAdsComponents(ComponentRegistry& registry) {
    registry.add<ScriptForADS>("ScriptForADS")
        .method("ShowRewarded", &ScriptForADS::ShowRewarded)
        .method("RequestInterstitial", &ScriptForADS::RequestInterstitial)
        .method("ShwVideoAd", &ScriptForADS::ShwVideoAd)
        .method("AdvertisingChanged", &ScriptForADS::AdvertisingChanged)
        .field("noRewardedPanel", &ScriptForADS::noRewardedPanel)
        .field("RewardedPanel", &ScriptForADS::RewardedPanel);
}

} // namespace pap
