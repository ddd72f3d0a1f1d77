/*
 * Gives panels the AdsManager instance as a non-owning pointer that may be null.
 */
#include "ads/panel_ads.h"

#include "ads/ads_manager.h"

namespace ads {

AdsManager* panel_ad_service() { return AdsManager::instance.get(); }

} // namespace ads
