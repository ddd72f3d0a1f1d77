#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ad_types.h"
#include "platform/banner_view.h"
#include "platform/full_screen_ad.h"

namespace platform {

/// The end of a full-screen load: the ad, or the error (never both).
template <class Ad> using AdLoadCompletion = std::function<void(std::shared_ptr<Ad>, std::optional<AdError>)>;

/// The advertising SDK as the ad service drives it. Every completion and event runs on the main
/// thread, never inside the call that started it.
class AdSdk {
  public:
    /// The SDK lives as long as its longest user.
    virtual ~AdSdk() = default;
    /// Starts the SDK; `on_complete` runs once it is ready.
    virtual void initialize(std::function<void()> on_complete) = 0;
    /// A new banner view, not yet loaded.
    virtual std::shared_ptr<BannerView> create_banner(const std::string& unit_id, AdSize size,
                                                      AdPosition position) = 0;
    /// Loads an interstitial.
    virtual void load_interstitial(const std::string& unit_id, const AdRequest& request,
                                   AdLoadCompletion<InterstitialAd> done) = 0;
    /// Loads a rewarded ad.
    virtual void load_rewarded(const std::string& unit_id, const AdRequest& request,
                               AdLoadCompletion<RewardedAd> done) = 0;
    /// Loads a rewarded interstitial.
    virtual void load_rewarded_interstitial(const std::string& unit_id, const AdRequest& request,
                                            AdLoadCompletion<RewardedInterstitialAd> done) = 0;
    /// Loads an app-open ad.
    virtual void load_app_open(const std::string& unit_id, const AdRequest& request,
                               AdLoadCompletion<AppOpenAd> done) = 0;
};

} // namespace platform
