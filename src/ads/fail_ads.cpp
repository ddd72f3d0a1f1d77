#include "ads/fail_ads.h"

#include "ads/ads_manager.h"
#include "ads/panel_ads.h"

namespace ads {

void FailAds::on_enable() {
    AdsManager* ads = panel_ad_service();
    if (!ads) return;
    ads->showAdMobRectangleBannerBottomLeft();
    ads->showAdMobBannerTopLeft();
}

void FailAds::on_disable() {
    AdsManager* ads = panel_ad_service();
    if (!ads) return;
    ads->hideAllAdmobBanners();
    ads->hideAdmobTopLeftBanner();
}

} // namespace ads
