#include "ads/ScriptForADS.h"
#include "game/RegisterComponents.h"

namespace pap {

void registerAdsComponents(ComponentRegistry& registry) {
    registry.add<ScriptForADS>("ScriptForADS")
        .method("ShowRewarded", &ScriptForADS::ShowRewarded)
        .method("RequestInterstitial", &ScriptForADS::RequestInterstitial)
        .method("ShwVideoAd", &ScriptForADS::ShwVideoAd)
        .field("noRewardedPanel", &ScriptForADS::noRewardedPanel)
        .field("RewardedPanel", &ScriptForADS::RewardedPanel);
}

} // namespace pap
