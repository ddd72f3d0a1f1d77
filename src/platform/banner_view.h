#pragma once
#include <functional>

#include "platform/ad_types.h"

namespace platform {

/// One banner of the advertising SDK, created for a unit id, a size and a position. Its events
/// arrive on the main thread, in the frame after the SDK learned of them.
class BannerView {
  public:
    /// Views are shared between the game and the SDK; the last owner frees them.
    virtual ~BannerView() = default;
    /// Requests an ad; the view shows it as soon as it arrives unless hidden.
    virtual void load(const AdRequest& request) = 0;
    /// Puts the view back on screen.
    virtual void show() = 0;
    /// Takes the view off screen; its ad stays loaded.
    virtual void hide() = 0;
    /// Removes the view for good; no event follows.
    virtual void destroy() = 0;

    /// The requested ad has loaded.
    std::function<void()> on_loaded;
    /// The request failed.
    std::function<void(const AdError&)> on_load_failed;
};

} // namespace platform
