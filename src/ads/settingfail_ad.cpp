#include "ads/settingfail_ad.h"

#include "ads/ads_manager.h"
#include "ads/panel_ads.h"

namespace ads {

void SettingfailAd::on_enable() {
    AdsManager* ads = panel_ad_service();
    if (!ads) return;
    ads->hideAdmobTopRightBanner();
    ads->showAdMobBannerTopLeft();
    ads->showAdMobRectangleBannerBottomLeft();
}

void SettingfailAd::on_disable() {
    AdsManager* ads = panel_ad_service();
    if (!ads) return;
    ads->hideAllAdmobBanners();
    ads->hideAdmobTopLeftBanner();
    ads->showAdMobBannerTopRight();
}

} // namespace ads
