#pragma once
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "platform/banner_view.h"

namespace adnet {

/// Declared elsewhere; only named here.
class AdNetwork;

/// A banner view of the local network: a UI object on the overlay, shown once its ad arrives.
class NetworkBanner : public platform::BannerView, public std::enable_shared_from_this<NetworkBanner> {
  public:
    /// A view for that unit, size and position; nothing is drawn before a load.
    NetworkBanner(std::weak_ptr<AdNetwork> network, std::string unit_id, platform::AdSize size,
                  platform::AdPosition position);

    /// Requests an ad; a newer request overrides an older one still on its way.
    void load(const platform::AdRequest& request) override;
    /// Back on screen (once loaded).
    void show() override;
    /// Off screen; the ad stays.
    void hide() override;
    /// Gone for good; answers still on their way are dropped.
    void destroy() override;

    /// The unit id the view was made for.
    const std::string& unit_id() const { return unit_id_; }
    /// The last request's extras (the "collapsible" switch).
    const platform::AdRequest& last_request() const { return request_; }
    /// The view's object on the overlay, once an ad arrived.
    engine::GameObject* object() const { return view_.get(); }

  private:
    /// Shows or hides the object to match the state.
    void refresh();
    /// The answer of request `seq`; `refused` says why when it was not filled.
    void answer(unsigned long long seq, bool filled, const platform::AdError& refused);

    /// The network that serves it.
    std::weak_ptr<AdNetwork> network_;
    /// Unit id.
    std::string unit_id_;
    /// Size kind.
    platform::AdSize size_;
    /// Position.
    platform::AdPosition position_;
    /// The last request.
    platform::AdRequest request_;
    /// The object drawn.
    engine::Ref<engine::GameObject> view_;
    /// Number of the newest request.
    unsigned long long seq_ = 0;
    /// An ad has arrived.
    bool loaded_ = false;
    /// Hidden by the game.
    bool hidden_ = false;
    /// Destroyed by the game.
    bool destroyed_ = false;
};

} // namespace adnet
