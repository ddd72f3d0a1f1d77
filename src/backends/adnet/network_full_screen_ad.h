#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/full_screen_ad.h"

namespace adnet {

/// Declared elsewhere; only named here.
class AdNetwork;

/// What every full-screen ad of the network keeps: its unit, its creative and whether it was
/// used. An ad shows once; one destroyed while on screen stays there until the player closes it
/// and still reports the close, so the game's showing flags are always cleared.
class NetworkAdState {
  public:
    /// An ad for that unit with that creative.
    NetworkAdState(std::weak_ptr<AdNetwork> network, std::string unit_id, int house)
        : network_(std::move(network)), unit_id_(std::move(unit_id)), house_(house) {}

    /// Loaded, unused and not destroyed.
    bool can_show() const { return !shown_ && !destroyed_; }
    /// Unusable from now on.
    void destroy() { destroyed_ = true; }
    /// Puts `ad` on screen, or reports through its failed-to-show event why not.
    void show(const std::shared_ptr<platform::FullScreenAd>& ad,
              std::function<void(const platform::Reward&)> on_reward, bool rewarded);
    /// The unit id it was loaded for.
    const std::string& unit_id() const { return unit_id_; }

  private:
    /// The network that served it.
    std::weak_ptr<AdNetwork> network_;
    /// Unit id.
    std::string unit_id_;
    /// Creative.
    int house_;
    /// Shown once already.
    bool shown_ = false;
    /// Destroyed by the game.
    bool destroyed_ = false;
};

/// An interstitial or app-open ad of the network.
template <class Base>
class NetworkPlainAd final : public Base, public std::enable_shared_from_this<NetworkPlainAd<Base>> {
  public:
    /// An ad for that unit with that creative.
    NetworkPlainAd(std::weak_ptr<AdNetwork> network, std::string unit_id, int house)
        : state_(std::move(network), std::move(unit_id), house) {}
    /// Loaded, unused and not destroyed.
    bool can_show() const override { return state_.can_show(); }
    /// Unusable from now on.
    void destroy() override { state_.destroy(); }
    /// Over the game until closed.
    void show() override { state_.show(this->shared_from_this(), {}, false); }

  private:
    /// Unit, creative, use.
    NetworkAdState state_;
};

/// A rewarded or rewarded-interstitial ad of the network: it counts down, grants, then closes.
template <class Base>
class NetworkRewardedAd final : public Base, public std::enable_shared_from_this<NetworkRewardedAd<Base>> {
  public:
    /// An ad for that unit with that creative.
    NetworkRewardedAd(std::weak_ptr<AdNetwork> network, std::string unit_id, int house)
        : state_(std::move(network), std::move(unit_id), house) {}
    /// Loaded, unused and not destroyed.
    bool can_show() const override { return state_.can_show(); }
    /// Unusable from now on.
    void destroy() override { state_.destroy(); }
    /// Over the game; `on_reward` runs once the countdown is over.
    void show(std::function<void(const platform::Reward&)> on_reward) override {
        state_.show(this->shared_from_this(), std::move(on_reward), true);
    }

  private:
    /// Unit, creative, use.
    NetworkAdState state_;
};

} // namespace adnet
