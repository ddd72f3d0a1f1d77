#pragma once
#include <functional>
#include <memory>
#include <random>
#include <string>

#include "backends/adnet/ad_overlay.h"
#include "backends/adnet/adnet_settings.h"
#include "backends/adnet/load_worker.h"
#include "engine/core/ref.h"
#include "platform/ad_sdk.h"
#include "platform/main_thread_queue.h"

namespace adnet {

/// The local ad network: the advertising SDK's surface over our own house ads. Requests are
/// decided on the main thread; their answers travel through the load worker (latency above 0)
/// or straight into the main-thread queue, so they always arrive in a later frame's drain.
/// Latency counts the run's unscaled clock (fixed steps headless), which runs on while the
/// game is paused, as an SDK's loads go on under its own ads.
class AdNetwork : public platform::AdSdk, public std::enable_shared_from_this<AdNetwork> {
  public:
    /// Draws on `overlay` and answers through `queue`.
    AdNetwork(AdNetworkSettings settings, std::shared_ptr<platform::MainThreadQueue> queue, AdOverlay& overlay);

    /// Completes after the latency.
    void initialize(std::function<void()> on_complete) override;
    /// A banner view drawn on the overlay.
    std::shared_ptr<platform::BannerView> create_banner(const std::string& unit_id, platform::AdSize size,
                                                        platform::AdPosition position) override;
    /// Loads an interstitial.
    void load_interstitial(const std::string& unit_id, const platform::AdRequest& request,
                           platform::AdLoadCompletion<platform::InterstitialAd> done) override;
    /// Loads a rewarded ad.
    void load_rewarded(const std::string& unit_id, const platform::AdRequest& request,
                       platform::AdLoadCompletion<platform::RewardedAd> done) override;
    /// Loads a rewarded interstitial.
    void load_rewarded_interstitial(const std::string& unit_id, const platform::AdRequest& request,
                                    platform::AdLoadCompletion<platform::RewardedInterstitialAd> done) override;
    /// Loads an app-open ad.
    void load_app_open(const std::string& unit_id, const platform::AdRequest& request,
                       platform::AdLoadCompletion<platform::AppOpenAd> done) override;

    /// Hands an answer to the game after the load latency (main thread only).
    void deliver(std::function<void()> answer);
    /// Once a frame: the answers whose latency is over go to the queue (main thread only).
    void release_due();
    /// Hands an event to the game in the next frame (main thread only).
    void post(std::function<void()> event);
    /// Draws whether the next request is filled (main thread only).
    bool draw_fill();
    /// The answer a refused request gets: no consent, or no fill.
    platform::AdError refusal() const;
    /// Tells the network whether the player's consent allows requests; unset allows them.
    void set_consent_check(std::function<bool()> allows) { consent_allows_ = std::move(allows); }
    /// The creative for the next ad, in turn.
    int next_house();
    /// The settings.
    const AdNetworkSettings& settings() const { return settings_; }
    /// The drawing surface (empty once the run is over).
    AdOverlay* overlay() const { return overlay_.get(); }
    /// Every unit id requested so far, oldest first (tests read it).
    const std::vector<std::string>& requested_units() const { return requested_; }

  private:
    /// The run's unscaled clock, in seconds.
    double now() const;
    /// Shared by the four full-screen loads.
    template <class Ad, class Impl>
    void load_full_screen(const std::string& unit_id, platform::AdLoadCompletion<Ad> done);

    /// Behaviour switches.
    AdNetworkSettings settings_;
    /// Where answers go.
    std::shared_ptr<platform::MainThreadQueue> queue_;
    /// The drawing surface.
    engine::Ref<AdOverlay> overlay_;
    /// Holds answers back for the latency; made on first use.
    std::unique_ptr<LoadWorker> worker_;
    /// Fill draws.
    std::mt19937 rng_;
    /// Next creative.
    int next_house_ = 0;
    /// Whether the player's consent allows requests.
    std::function<bool()> consent_allows_;
    /// Every unit id asked for, oldest first.
    std::vector<std::string> requested_;
};

} // namespace adnet
