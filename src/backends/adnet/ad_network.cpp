/*
 * Plays the part of an ad network on this machine: it decides whether each full-screen request is
 * filled and later hands the caller an ad or an error. Answers and most ad events go through a
 * shared queue and do not run inside the call that caused them. Loads with a latency wait in a
 * worker that follows the world's unscaled time, moved on by release_due. Ads refer back to the
 * network weakly, and NetworkAdState::show puts a loaded one on the overlay.
 */
#include "backends/adnet/ad_network.h"

#include "backends/adnet/network_banner.h"
#include "backends/adnet/network_full_screen_ad.h"
#include "engine/core/world.h"
#include "platform/test_ad_units.h"

namespace adnet {

// The generator reads its seed from settings_, as the parameter has already been moved from, so
// settings_ has to be initialised before rng_.
AdNetwork::AdNetwork(AdNetworkSettings settings, std::shared_ptr<platform::MainThreadQueue> queue,
                     AdOverlay& overlay)
    : settings_(std::move(settings)), queue_(std::move(queue)), overlay_(overlay), rng_(settings_.seed) {}

// Without latency the answer goes straight to the queue. Otherwise it is due at the current time
// plus the latency: asked at 10 s with a latency of 2, it is due at 12 s. The worker is created at
// the first delayed answer, so runs without latency never have one.
void AdNetwork::deliver(std::function<void()> answer) {
    if (settings_.latency_seconds <= 0) {
        queue_->post(std::move(answer));
        return;
    }
    if (!worker_) worker_ = std::make_unique<LoadWorker>(queue_);
    worker_->post_at(now() + settings_.latency_seconds, std::move(answer));
}

void AdNetwork::release_due() {
    // Uses the same clock that deliver computes due times from.
    if (worker_) worker_->advance_to(now());
}

// Reads 0 once the overlay is gone, as the world is reached through it.
double AdNetwork::now() const {
    const AdOverlay* overlay = overlay_.get();
    return overlay ? overlay->world().time().unscaled_time() : 0.0;
}

void AdNetwork::post(std::function<void()> event) { queue_->post(std::move(event)); }

// Consent is asked anew for each request, and no check installed counts as consent. Rates of 1 or
// more and 0 or less are settled without a random draw. In between, a draw from 0 up to but not
// including 1 is compared: at 0.25, 0.1 fills and 0.25 does not.
bool AdNetwork::draw_fill() {
    // Without the player's consent no request leaves the device.
    if (consent_allows_ && !consent_allows_()) return false;
    if (settings_.fill_rate >= 1.0) return true;
    if (settings_.fill_rate <= 0.0) return false;
    return std::uniform_real_distribution<double>(0.0, 1.0)(rng_) < settings_.fill_rate;
}

// Repeats the consent test of draw_fill to tell the two reasons for an unfilled request apart.
platform::AdError AdNetwork::refusal() const {
    if (consent_allows_ && !consent_allows_()) return {5, "No consent to request ads"};
    return {3, "No fill"};
}

int AdNetwork::next_house() { return next_house_++; }

void AdNetwork::initialize(std::function<void()> on_complete) { deliver(std::move(on_complete)); }

std::shared_ptr<platform::BannerView> AdNetwork::create_banner(const std::string& unit_id, platform::AdSize size,
                                                               platform::AdPosition position) {
    // The unit is noted, but no fill is drawn here, unlike for full-screen loads.
    requested_.push_back(unit_id);
    return std::make_shared<NetworkBanner>(weak_from_this(), unit_id, size, position);
}

// `Ad` is the interface the caller receives and `Impl` the class built for it. Fill, house number
// and refusal are all settled when the request is made, so consent changing during the latency
// does not alter the answer. A house number is used up only by a filled request.
template <class Ad, class Impl>
void AdNetwork::load_full_screen(const std::string& unit_id, platform::AdLoadCompletion<Ad> done) {
    requested_.push_back(unit_id);
    const bool filled = draw_fill();
    const int house = filled ? next_house() : 0;
    const platform::AdError refused = refusal();
    // A weak pointer, so a waiting answer does not keep the network alive.
    std::weak_ptr<AdNetwork> self = weak_from_this();
    deliver([self, unit_id, house, filled, refused, done = std::move(done)] {
        if (!done) return;
        if (!filled) {
            done(nullptr, refused);
            return;
        }
        // The ad is built only when the answer is delivered.
        done(std::make_shared<Impl>(self, unit_id, house), std::nullopt);
    });
}

void AdNetwork::load_interstitial(const std::string& unit_id, const platform::AdRequest&,
                                  platform::AdLoadCompletion<platform::InterstitialAd> done) {
    load_full_screen<platform::InterstitialAd, NetworkPlainAd<platform::InterstitialAd>>(unit_id, std::move(done));
}

void AdNetwork::load_rewarded(const std::string& unit_id, const platform::AdRequest&,
                              platform::AdLoadCompletion<platform::RewardedAd> done) {
    load_full_screen<platform::RewardedAd, NetworkRewardedAd<platform::RewardedAd>>(unit_id, std::move(done));
}

void AdNetwork::load_rewarded_interstitial(const std::string& unit_id, const platform::AdRequest&,
                                           platform::AdLoadCompletion<platform::RewardedInterstitialAd> done) {
    load_full_screen<platform::RewardedInterstitialAd, NetworkRewardedAd<platform::RewardedInterstitialAd>>(
        unit_id, std::move(done));
}

void AdNetwork::load_app_open(const std::string& unit_id, const platform::AdRequest&,
                              platform::AdLoadCompletion<platform::AppOpenAd> done) {
    load_full_screen<platform::AppOpenAd, NetworkPlainAd<platform::AppOpenAd>>(unit_id, std::move(done));
}

void NetworkAdState::show(const std::shared_ptr<platform::FullScreenAd>& ad,
                          std::function<void(const platform::Reward&)> on_reward, bool rewarded) {
    // With the network gone there is no queue to report through, so the call returns without any
    // event.
    auto network = network_.lock();
    if (!network) return;
    // Failures are posted, so on_failed_to_show runs after show has returned. The handler is
    // looked up at that point, not when the failure occurs.
    auto fail = [&](int code, std::string why) {
        network->post([ad, code, why] {
            if (ad->on_failed_to_show) ad->on_failed_to_show({code, why});
        });
    };
    if (network->settings().fail_show) return fail(1, "The network was set to fail every show");
    if (!can_show()) return fail(4, destroyed_ ? "The ad was destroyed" : "The ad was already shown");
    AdOverlay* overlay = network->overlay();
    if (!overlay) return fail(2, "The ad network has no screen");
    FullScreenShow show;
    show.house = house_;
    show.test = platform::is_test_ad_unit(unit_id_);
    show.rewarded = rewarded;
    // The reward callback is set only when the caller gave one, and passes a fixed reward of 1
    // "coins".
    if (on_reward) show.on_reward = [on_reward] { on_reward({"coins", 1}); };
    // The closure keeps the ad alive while it is on screen, whatever the game does with its handle.
    show.on_closed = [ad] {
        if (ad->on_closed) ad->on_closed();
    };
    if (!overlay->present(std::move(show))) return fail(3, "Another full-screen ad is showing");
    // Marked only after the overlay has accepted the ad, so one refused because another is showing
    // is not used up by the attempt.
    shown_ = true;
    network->post([ad] {
        if (ad->on_impression) ad->on_impression();
    });
}

} // namespace adnet
