#pragma once
#include <functional>

#include "platform/ad_types.h"

namespace platform {

/// What every full-screen format shares: a can-show test, destroy, and the events of one
/// showing. Events arrive on the main thread, in the frame after the SDK learned of them.
class FullScreenAd {
  public:
    /// Ads are shared between the game and the SDK; the last owner frees them.
    virtual ~FullScreenAd() = default;
    /// True while the ad is loaded, unused and not destroyed.
    virtual bool can_show() const = 0;
    /// Releases the ad; a destroyed ad can no longer be shown.
    virtual void destroy() = 0;

    /// The ad appeared on screen.
    std::function<void()> on_impression;
    /// The player closed it.
    std::function<void()> on_closed;
    /// A show was asked for but could not happen.
    std::function<void(const AdError&)> on_failed_to_show;
};

/// A full-screen ad shown between screens.
class InterstitialAd : public FullScreenAd {
  public:
    /// Shows it over the game.
    virtual void show() = 0;
};

/// A full-screen ad the player watches for a reward.
class RewardedAd : public FullScreenAd {
  public:
    /// Shows it; `on_reward` runs once the player has earned the reward.
    virtual void show(std::function<void(const Reward&)> on_reward) = 0;
};

/// An interstitial that also grants a reward once watched.
class RewardedInterstitialAd : public FullScreenAd {
  public:
    /// Shows it; `on_reward` runs once the player has earned the reward.
    virtual void show(std::function<void(const Reward&)> on_reward) = 0;
};

/// The full-screen ad shown when the player comes back to the game.
class AppOpenAd : public FullScreenAd {
  public:
    /// Shows it over the game.
    virtual void show() = 0;
};

} // namespace platform
