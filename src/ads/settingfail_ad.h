#pragma once
#include "engine/core/component.h"

namespace ads {

/// On the settings panel: swaps the top-right banner for the panel's two banners, and back on close.
class SettingfailAd : public engine::Component {
  public:
    /// The panel opened.
    void on_enable() override;
    /// The panel closed (or its scene unloaded).
    void on_disable() override;
};

} // namespace ads
