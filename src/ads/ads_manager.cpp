/*
 * Starts the ad service and decides when an app-open ad may follow a return to the app. At
 * start-up one object claims the shared instance and records the device's memory, which the gate
 * compares with its threshold. InitializeAdmob then fills missing unit ids before it starts the
 * SDK, whose answer sets off the first loads. Going to the background sets a flag that the delayed
 * check after a return reads.
 */
#include "ads/ads_manager.h"

#include "engine/app/application.h"
#include "engine/core/world.h"
#include "platform/sdk_host.h"
#include "platform/test_ad_units.h"

namespace ads {

void AdsManager::awake() {
    if (instance && instance.get() != this) {
        world().destroy(game_object());
    } else {
        instance = engine::Ref<AdsManager>(this);
    }
    // Whatever the scene says: below 2 GB a device counts as low-end.
    minRamSize = 2048;
    deviceRam = static_cast<float>(world().application().system_memory_mb());
    world().dont_destroy_on_load(game_object());
}

bool AdsManager::gate_closed() const {
    // Exactly 2048 MB keeps the gate open and 2047 closes it, but only with the switch on. Until
    // awake has run, deviceRam is 0 and counts as low.
    return StopShowingAdsOnLowEndDevices && deviceRam < static_cast<float>(minRamSize);
}

platform::AdSdk& AdsManager::sdk() const { return platform::ad_sdk(world()); }

platform::AdRequest AdsManager::CreateAdRequest() { return platform::AdRequest{}; }

void AdsManager::InitializeAdmob() {
    if (gate_closed()) return;
    checkForAdIds();
    engine::Ref<AdsManager> self(this);
    sdk().initialize([self] {
        if (AdsManager* m = self.get()) m->OnInitializationComp();
    });
}

void AdsManager::checkForAdIds() {
    namespace ids = platform::test_ad_units;
    // Only the first banner entry is filled here; next_banner_id substitutes the test id for later
    // empty ones.
    if (!admobBannerIds.empty() && admobBannerIds[0].empty()) admobBannerIds[0] = ids::banner;
    for (std::string& id : admobInterstitialIds)
        if (id.empty()) id = ids::interstitial;
    if (admobRewardedInterstitialID.empty()) admobRewardedInterstitialID = ids::rewarded_interstitial;
    if (admobRewardedVideoID.empty()) admobRewardedVideoID = ids::rewarded;
    if (appOpenAdID.empty()) appOpenAdID = ids::app_open_fallback;
}

void AdsManager::OnInitializationComp() {
    invoke("LoadVideoAD", 5.0);
    tryToLoadAllInterstitials();
    invoke("loadAdmobRewardedInterstitial", 6.0);
    if (showAppOpenAd) LoadAppOpenAd();
}

void AdsManager::on_application_pause(bool paused) {
    if (paused) {
        wentToBackground = true;
        return;
    }
    // Several quick returns show at most one app-open ad.
    cancel_invoke("DelayInAppOpen");
    invoke("DelayInAppOpen", 0.15);
}

void AdsManager::DelayInAppOpen() {
    // The flags are read after the delay, so an interstitial that closes in the meantime clears
    // wentToBackground and no app-open ad follows it.
    if (wentToBackground && showAppOpenAd && !isAdAlreadyShowing) ShowAdmobAppOpenAd();
}

} // namespace ads
