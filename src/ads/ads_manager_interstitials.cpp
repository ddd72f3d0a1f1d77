#include "ads/ads_manager.h"

#include "engine/core/error.h"
#include "platform/test_ad_units.h"

namespace ads {

namespace {
/// One interstitial slot: its field and the delayed call that loads it, with its delay.
struct Slot {
    /// The slot's field.
    std::shared_ptr<platform::InterstitialAd> AdsManager::*ad;
    /// Name of its load operation, as delayed calls address it.
    const char* load;
    /// Seconds from the schedule's start to its load.
    double delay;
};

/// The slots in order.
constexpr Slot slots[] = {
#define OFFROAD_SLOT_ROW(k, delay) {&AdsManager::interstitialAd##k, "loadAdMobInterstital" #k, delay},
    OFFROAD_INTERSTITIAL_SLOTS(OFFROAD_SLOT_ROW)
#undef OFFROAD_SLOT_ROW
};
} // namespace

std::shared_ptr<platform::InterstitialAd>& AdsManager::interstitial_slot(int k) {
    if (k < 0 || k >= interstitial_slot_count)
        throw engine::EngineError("there is no interstitial slot " + std::to_string(k));
    return this->*slots[k].ad;
}

void AdsManager::tryToLoadAllInterstitials() {
    for (const Slot& slot : slots) invoke(slot.load, slot.delay);
}

void AdsManager::load_slot(int k) {
    if (gate_closed()) return;
    std::shared_ptr<platform::InterstitialAd>& ad = interstitial_slot(k);
    if (ad) {
        ad->destroy();
        ad.reset();
    }
    std::string id;
    if (ShowTestAds)
        id = platform::test_ad_units::interstitial;
    else if (admobInterstitialIds.size() > k)
        id = admobInterstitialIds[k];
    else
        return;
    load_slot_with(k, id);
}

void AdsManager::load_slot_with(int k, const std::string& id) {
    engine::Ref<AdsManager> self(this);
    sdk().load_interstitial(
        id, CreateAdRequest(),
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
    for (int k = 0; k < interstitial_slot_count; ++k)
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

#define OFFROAD_SLOT_OPERATIONS(k, delay)                                                                          \
    bool AdsManager::showAdmobInter##k() { return show_slot(k); }                                                  \
    void AdsManager::loadAdMobInterstital##k() { load_slot(k); }                                                   \
    void AdsManager::loadInterstitialAdCustom##k(const std::string& id) { load_slot_with(k, id); }                 \
    void AdsManager::RegisterInterEvents##k(const std::shared_ptr<platform::InterstitialAd>& ad) {                 \
        register_slot_events(k, ad);                                                                               \
    }
OFFROAD_INTERSTITIAL_SLOTS(OFFROAD_SLOT_OPERATIONS)
#undef OFFROAD_SLOT_OPERATIONS

} // namespace ads
