#pragma once
#include "engine/core/component.h"

namespace ads {

/// On the loading panel: clears the banners, asks for an interstitial and brings the two panel banners.
class LevelloadingAds : public engine::Component {
  public:
    /// The panel opened.
    void on_enable() override;
    /// The panel closed (or its scene unloaded).
    void on_disable() override;
};

} // namespace ads
