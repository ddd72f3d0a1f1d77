#include "ads/ads_manager.h"

#include "engine/core/error.h"
#include "platform/test_ad_units.h"

namespace ads {

std::shared_ptr<platform::InterstitialAd>& AdsManager::interstitial_slot(int k) {
    switch (k) {
    case 0: return interstitialAd0;
    case 1: return interstitialAd1;
    case 2: return interstitialAd2;
    case 3: return interstitialAd3;
    case 4: return interstitialAd4;
    }
    throw engine::EngineError("there is no interstitial slot " + std::to_string(k));
}

void AdsManager::tryToLoadAllInterstitials() {
    invoke("loadAdMobInterstital0", 0.5);
    invoke("loadAdMobInterstital1", 1.0);
    invoke("loadAdMobInterstital2", 1.5);
    invoke("loadAdMobInterstital3", 2.0);
    invoke("loadAdMobInterstital4", 2.5);
}

void AdsManager::load_slot(int k) {
    if (gate_closed()) return;
    std::shared_ptr<platform::InterstitialAd>& ad = interstitial_slot(k);
    if (ad) {
        ad->destroy();
        ad.reset();
    }
    std::string id;
    if (ShowTestAds) id = platform::test_ad_units::interstitial;
    else if (admobInterstitialIds.size() > k) id = admobInterstitialIds[k];
    else return;
    load_slot_with(k, id);
}

void AdsManager::load_slot_with(int k, const std::string& id) {
    engine::Ref<AdsManager> self(this);
    sdk().load_interstitial(id, CreateAdRequest(),
                            [self, k](std::shared_ptr<platform::InterstitialAd> ad, std::optional<platform::AdError> error) {
                                AdsManager* m = self.get();
                                // A failed load leaves the slot empty until its next scheduled load.
                                if (!m || error || !ad) return;
                                std::shared_ptr<platform::InterstitialAd>& held = m->interstitial_slot(k);
                                // Two loads of one slot can overlap; the one that lands last is kept and the
                                // other released, so no ad outlives its slot.
                                if (held && held != ad) held->destroy();
                                held = ad;
                                m->register_slot_events(k, ad);
                            });
}

void AdsManager::register_slot_events(int k, const std::shared_ptr<platform::InterstitialAd>& ad) {
    engine::Ref<AdsManager> self(this);
    ad->on_impression = [self] {
        if (AdsManager* m = self.get()) m->isAdAlreadyShowing = true;
    };
    ad->on_closed = [self, k] {
        AdsManager* m = self.get();
        if (!m) return;
        m->wentToBackground = false;
        m->load_slot(k);
        m->isAdAlreadyShowing = false;
    };
}

bool AdsManager::slot_ready(int k) {
    const auto& ad = interstitial_slot(k);
    return ad && ad->can_show();
}

void AdsManager::showAdmobInterstitial() {
    if (gate_closed()) return;
    for (int k = 0; k < 5; ++k)
        if (slot_ready(k)) {
            interstitial_slot(k)->show();
            break;
        }
    tryToLoadAllInterstitials();
}

bool AdsManager::show_slot(int k) {
    if (gate_closed()) return false;
    const bool ready = slot_ready(k);
    if (ready) interstitial_slot(k)->show();
    tryToLoadAllInterstitials();
    return ready;
}

bool AdsManager::showAdmobInter0() { return show_slot(0); }
bool AdsManager::showAdmobInter1() { return show_slot(1); }
bool AdsManager::showAdmobInter2() { return show_slot(2); }
bool AdsManager::showAdmobInter3() { return show_slot(3); }
bool AdsManager::showAdmobInter4() { return show_slot(4); }

void AdsManager::loadAdMobInterstital0() { load_slot(0); }
void AdsManager::loadAdMobInterstital1() { load_slot(1); }
void AdsManager::loadAdMobInterstital2() { load_slot(2); }
void AdsManager::loadAdMobInterstital3() { load_slot(3); }
void AdsManager::loadAdMobInterstital4() { load_slot(4); }

void AdsManager::loadInterstitialAdCustom0(const std::string& id) { load_slot_with(0, id); }
void AdsManager::loadInterstitialAdCustom1(const std::string& id) { load_slot_with(1, id); }
void AdsManager::loadInterstitialAdCustom2(const std::string& id) { load_slot_with(2, id); }
void AdsManager::loadInterstitialAdCustom3(const std::string& id) { load_slot_with(3, id); }
void AdsManager::loadInterstitialAdCustom4(const std::string& id) { load_slot_with(4, id); }

void AdsManager::RegisterInterEvents0(const std::shared_ptr<platform::InterstitialAd>& ad) { register_slot_events(0, ad); }
void AdsManager::RegisterInterEvents1(const std::shared_ptr<platform::InterstitialAd>& ad) { register_slot_events(1, ad); }
void AdsManager::RegisterInterEvents2(const std::shared_ptr<platform::InterstitialAd>& ad) { register_slot_events(2, ad); }
void AdsManager::RegisterInterEvents3(const std::shared_ptr<platform::InterstitialAd>& ad) { register_slot_events(3, ad); }
void AdsManager::RegisterInterEvents4(const std::shared_ptr<platform::InterstitialAd>& ad) { register_slot_events(4, ad); }

} // namespace ads
