/*
 * Turns the panel's enable and disable events into AdsManager calls, taking down on close the
 * banners it put up.
 */
#include "ads/fail_ads.h"

#include "ads/ads_manager.h"

namespace ads {

void FailAds::on_enable() {
    AdsManager& ads = *AdsManager::instance;
    ads.showAdMobRectangleBannerBottomLeft();
    ads.showAdMobBannerTopLeft();
}

void FailAds::on_disable() {
    AdsManager& ads = *AdsManager::instance;
    ads.hideAllAdmobBanners();
    ads.hideAdmobTopLeftBanner();
}

} // namespace ads
