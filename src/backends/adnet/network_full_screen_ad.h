#pragma once
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "backends/adnet/ad_overlay.h"
#include "platform/full_screen_ad.h"
#include "platform/test_ad_units.h"

namespace adnet {

class AdNetwork;

/// Shows a full-screen ad of the network; the four formats differ only in whether a reward is
/// counted down. Shared by the format classes below.
void show_full_screen(AdNetwork* network, std::shared_ptr<platform::FullScreenAd> ad, int house, bool test,
                      bool usable, bool destroyed, std::function<void(const platform::Reward&)> on_reward,
                      bool rewarded);

/// A full-screen ad of the local network in format `Base`. An ad shows once; one destroyed while
/// on screen stays there until the player closes it, and still reports the close, so the game's
/// showing flags are always cleared.
template <class Base> class NetworkFullScreenAd final : public Base,
                                                       public std::enable_shared_from_this<NetworkFullScreenAd<Base>> {
public:
    /// The rewarded formats count down and grant a reward.
    static constexpr bool rewarded = std::is_same_v<Base, platform::RewardedAd> ||
                                     std::is_same_v<Base, platform::RewardedInterstitialAd>;

    /// An ad for that unit with that creative.
    NetworkFullScreenAd(std::weak_ptr<AdNetwork> network, std::string unit_id, int house)
        : network_(std::move(network)), unit_id_(std::move(unit_id)), house_(house) {}

    /// Loaded, unused and not destroyed.
    bool can_show() const override { return !shown_ && !destroyed_; }
    /// Unusable from now on.
    void destroy() override { destroyed_ = true; }

    /// Interstitial and app-open show.
    void show()
        requires(!rewarded)
    {
        show_now({});
    }
    /// Rewarded show.
    void show(std::function<void(const platform::Reward&)> on_reward)
        requires(rewarded)
    {
        show_now(std::move(on_reward));
    }

    /// The unit id it was loaded for.
    const std::string& unit_id() const { return unit_id_; }

private:
    /// Puts it on screen, or reports why not.
    void show_now(std::function<void(const platform::Reward&)> on_reward) {
        auto network = network_.lock();
        if (!network) return;
        const bool usable = can_show();
        show_full_screen(network.get(), this->shared_from_this(), house_, platform::is_test_ad_unit(unit_id_), usable,
                         destroyed_, std::move(on_reward), rewarded);
        if (usable) shown_ = true;
    }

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

} // namespace adnet
