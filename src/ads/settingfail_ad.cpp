/*
 * Maps the settings panel's opening and closing to an exchange of banners on AdsManager.
 */
#include "ads/settingfail_ad.h"

#include "ads/ads_manager.h"

namespace ads {

void SettingfailAd::on_enable() {
    AdsManager& ads = *AdsManager::instance;
    ads.hideAdmobTopRightBanner();
    ads.showAdMobBannerTopLeft();
    ads.showAdMobRectangleBannerBottomLeft();
}

void SettingfailAd::on_disable() {
    AdsManager& ads = *AdsManager::instance;
    ads.hideAllAdmobBanners();
    ads.hideAdmobTopLeftBanner();
    // Comes last, so that hideAllAdmobBanners() above cannot hide it again.
    ads.showAdMobBannerTopRight();
}

} // namespace ads
