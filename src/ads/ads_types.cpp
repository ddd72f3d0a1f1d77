/*
 * Registers the ad and analytics components with the engine and drops the static AdsManager
 * instance.
 */
#include "ads/ads_types.h"

#include "ads/ads_manager.h"
#include "ads/fail_ads.h"
#include "ads/fire_base_custom_script.h"
#include "ads/int_inliz.h"
#include "ads/levelloading_ads.h"
#include "ads/settingfail_ad.h"
#include "ads/ump_manager.h"
#include "engine/reflect/registry.h"

namespace ads {

void register_types(engine::Registry& registry) {
    // The strings are the names scene data uses, so changing one breaks the scenes that refer to
    // it.
    registry.add<AdsManager>("AdsManager");
    registry.add<UmpManager>("UmpManager");
    registry.add<FailAds>("FailAds");
    registry.add<LevelloadingAds>("LevelloadingAds");
    registry.add<SettingfailAd>("SettingfailAd");
    registry.add<FireBaseCustomScript>("FireBaseCustomScript");
    registry.add<int_inliz>("int_inliz");
}

void reset_statics() { AdsManager::instance.reset(); }

} // namespace ads
