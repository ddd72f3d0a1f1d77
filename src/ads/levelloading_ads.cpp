#include "ads/levelloading_ads.h"

#include "ads/ads_manager.h"
#include "ads/panel_ads.h"

namespace ads {

void LevelloadingAds::on_enable() {
    AdsManager* ads = panel_ad_service();
    if (!ads) return;
    ads->hideAllAdmobBanners();
    ads->showAdmobInterstitial();
    ads->showAdMobBannerTopLeft();
    ads->showAdMobRectangleBannerBottomLeft();
}

void LevelloadingAds::on_disable() {
    AdsManager* ads = panel_ad_service();
    if (!ads) return;
    ads->hideAllAdmobBanners();
    ads->hideAdmobTopLeftBanner();
}

} // namespace ads
