/*
 * Maps the loading panel's opening and closing to banner and interstitial calls on AdsManager.
 */
#include "ads/levelloading_ads.h"

#include "ads/ads_manager.h"

namespace ads {

void LevelloadingAds::on_enable() {
    AdsManager& ads = *AdsManager::instance;
    // Runs first so that it cannot take down the banners shown below.
    ads.hideAllAdmobBanners();
    ads.showAdmobInterstitial();
    ads.showAdMobBannerTopLeft();
    ads.showAdMobRectangleBannerBottomLeft();
}

void LevelloadingAds::on_disable() {
    AdsManager& ads = *AdsManager::instance;
    ads.hideAllAdmobBanners();
    ads.hideAdmobTopLeftBanner();
}

} // namespace ads
