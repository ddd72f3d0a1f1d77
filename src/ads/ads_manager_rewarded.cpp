/*
 * Loads, shows and renews the rewarded video, rewarded interstitial and app-open ads, each held in
 * one shared_ptr slot of AdsManager. A load empties its slot and asks the SDK for an ad; the
 * answer fills the slot and wires the ad's events, and closing the ad starts the next load. The
 * public calls stop at gate_closed() first and trust can_show() rather than a filled slot. SDK
 * callbacks hold an engine::Ref and do nothing when the manager is gone by the time they run.
 */
#include "ads/ads_manager.h"

#include "engine/core/log.h"
#include "platform/test_ad_units.h"

namespace ads {

// Builds the load callback for both rewarded formats. The slot and the wiring method come in as
// member pointers, so one body serves either ad type.
template <class Ad>
auto AdsManager::keep_loaded(std::shared_ptr<Ad> AdsManager::*slot,
                             void (AdsManager::*wire)(const std::shared_ptr<Ad>&)) {
    engine::Ref<AdsManager> self(this);
    return [self, slot, wire](std::shared_ptr<Ad> ad, std::optional<platform::AdError> error) {
        AdsManager* m = self.get();
        // A failed load leaves the slot as it is and retries nothing; a later call, such as a show
        // that finds no ad ready, has to ask again.
        if (!m || error || !ad) return;
        // Two loads can overlap, because the slot stays empty until an answer comes. If ad A is
        // stored and B arrives next, A is destroyed before B replaces it; the inequality spares an
        // ad that is delivered twice.
        if (m->*slot && m->*slot != ad) (m->*slot)->destroy();
        m->*slot = ad;
        (m->*wire)(ad);
    };
}

// `reload` must be the loader of the ad's own format, so that closing an ad refills the slot it
// came from.
template <class Ad> void AdsManager::wire_rewarded(const std::shared_ptr<Ad>& ad, void (AdsManager::*reload)()) {
    engine::Ref<AdsManager> self(this);
    ad->on_impression = [self] {
        if (AdsManager* m = self.get()) m->isAdAlreadyShowing = true;
    };
    ad->on_closed = [self, reload] {
        AdsManager* m = self.get();
        if (!m) return;
        m->isAdAlreadyShowing = false;
        m->wentToBackground = false;
        (m->*reload)();
    };
}

void AdsManager::loadAdmobRewardedInterstitial() {
    if (gate_closed()) return;
    // From here until the SDK answers the slot is null, so the readiness checks report false
    // during a load.
    if (rewardedInterstitialAD) {
        rewardedInterstitialAD->destroy();
        rewardedInterstitialAD.reset();
    }
    const std::string id =
        ShowTestAds ? platform::test_ad_units::rewarded_interstitial : admobRewardedInterstitialID;
    sdk().load_rewarded_interstitial(
        id, CreateAdRequest(),
        keep_loaded(&AdsManager::rewardedInterstitialAD, &AdsManager::RegisterRewardedInterEventHandlers));
}

void AdsManager::RegisterRewardedInterEventHandlers(const std::shared_ptr<platform::RewardedInterstitialAd>& ad) {
    wire_rewarded(ad, &AdsManager::loadAdmobRewardedInterstitial);
}

bool AdsManager::checkIfAdmobRewardedInterstitialIsLoaded() {
    if (gate_closed()) return false;
    return rewardedInterstitialAD && rewardedInterstitialAD->can_show();
}

void AdsManager::ShowAdmobRewardedInterstitial() {
    if (gate_closed()) return;
    // With nothing ready, this call only starts a load; the ad is not shown when it arrives, so
    // the caller has to ask again.
    if (!checkIfAdmobRewardedInterstitialIsLoaded()) {
        loadAdmobRewardedInterstitial();
        return;
    }
    // The game grants nothing for a watched ad.
    rewardedInterstitialAD->show([](const platform::Reward&) {});
}

void AdsManager::LoadVideoAD() {
    if (gate_closed()) return;
    if (videoAD) {
        videoAD->destroy();
        videoAD.reset();
    }
    const std::string id = ShowTestAds ? platform::test_ad_units::rewarded : admobRewardedVideoID;
    sdk().load_rewarded(id, CreateAdRequest(),
                        keep_loaded(&AdsManager::videoAD, &AdsManager::RegisterRewardedVideoEventHandlers));
}

void AdsManager::RegisterRewardedVideoEventHandlers(const std::shared_ptr<platform::RewardedAd>& ad) {
    wire_rewarded(ad, &AdsManager::LoadVideoAD);
}

void AdsManager::ShowAdmobRewardedVideoAd() {
    if (gate_closed()) return;
    if (!(videoAD && videoAD->can_show())) {
        LoadVideoAD();
        return;
    }
    videoAD->show([](const platform::Reward&) {});
}

// This check can start a load: a held ad that can no longer show is replaced. An empty slot just
// returns false, so polling while a load is pending sends no further requests.
bool AdsManager::CheckIfAdmobRewardedVideoIsReady() {
    if (gate_closed()) return false;
    if (!videoAD) return false;
    if (videoAD->can_show()) return true;
    LoadVideoAD();
    return false;
}

// Either format is enough, and unlike CheckIfAdmobRewardedVideoIsReady() this starts no load.
bool AdsManager::CheckIfAdmobRewardVideoRewardInterIsLoaded() {
    if (gate_closed()) return false;
    if (videoAD && videoAD->can_show()) return true;
    return checkIfAdmobRewardedInterstitialIsLoaded();
}

void AdsManager::ShowAdmobRewardVideoRewardInter() {
    if (gate_closed()) return;
    // The video is preferred and the interstitial is the fallback.
    if (videoAD && videoAD->can_show()) {
        ShowAdmobRewardedVideoAd();
    } else if (checkIfAdmobRewardedInterstitialIsLoaded()) {
        ShowAdmobRewardedInterstitial();
        // The interstitial renews itself on closing, but the video was not ready on this path, so
        // it is requested here.
        LoadVideoAD();
    } else {
        LoadVideoAD();
        // The interstitial's request follows one game-clock call later, by name, so the string has
        // to match the method.
        invoke("loadAdmobRewardedInterstitial", 1.0);
    }
}

void AdsManager::LoadAppOpenAd() {
    if (gate_closed()) return;
    if (thisAppOpenAd) {
        thisAppOpenAd->destroy();
        thisAppOpenAd.reset();
    }
    const std::string id = ShowTestAds ? platform::test_ad_units::app_open : appOpenAdID;
    engine::Ref<AdsManager> self(this);
    sdk().load_app_open(id, CreateAdRequest(),
                        [self](std::shared_ptr<platform::AppOpenAd> ad, std::optional<platform::AdError> error) {
                            AdsManager* m = self.get();
                            if (!m) return;
                            // A null ad without an error counts as a failure too and is logged as
                            // "no ad".
                            if (error || !ad) {
                                engine::log_error("App open ad failed to load with error: " +
                                                  (error ? error->message : std::string("no ad")));
                                return;
                            }
                            if (m->thisAppOpenAd && m->thisAppOpenAd != ad) m->thisAppOpenAd->destroy();
                            m->thisAppOpenAd = ad;
                            m->RegisterAppOpenEventHandlers(ad);
                        });
}

void AdsManager::RegisterAppOpenEventHandlers(const std::shared_ptr<platform::AppOpenAd>& ad) {
    engine::Ref<AdsManager> self(this);
    ad->on_impression = [self] {
        if (AdsManager* m = self.get()) m->isShowingAppOpenAd = true;
    };
    ad->on_closed = [self] {
        AdsManager* m = self.get();
        if (!m) return;
        m->isShowingAppOpenAd = false;
        // Emptied before LoadAppOpenAd(), which then finds no old ad to destroy.
        m->thisAppOpenAd.reset();
        m->wentToBackground = false;
        m->LoadAppOpenAd();
        m->ShowBannersForAppOpenAd();
    };
    // A failed show drops the ad but loads no other; the next ShowAdmobAppOpenAd() finds none
    // available and requests one.
    ad->on_failed_to_show = [self](const platform::AdError&) {
        AdsManager* m = self.get();
        if (!m) return;
        m->isShowingAppOpenAd = false;
        m->thisAppOpenAd.reset();
        m->ShowBannersForAppOpenAd();
    };
}

bool AdsManager::IsAdAvailable() {
    if (gate_closed()) return false;
    return thisAppOpenAd && thisAppOpenAd->can_show();
}

void AdsManager::ShowAdmobAppOpenAd() {
    if (gate_closed()) return;
    if (!IsAdAvailable()) LoadAppOpenAd();
    // Asked again because the load above may have answered within the call. If it has not, nothing
    // is shown this time.
    if (IsAdAvailable() && !isShowingAppOpenAd) {
        thisAppOpenAd->show();
        HideBannersForAppOpenAd();
    }
}

} // namespace ads
