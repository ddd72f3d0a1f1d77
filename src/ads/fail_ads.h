#pragma once
#include "engine/core/component.h"

namespace ads {

/// On the level-failed panel: brings the bottom-left rectangle and the top-left banner while the panel is up.
class FailAds : public engine::Component {
  public:
    /// The panel opened.
    void on_enable() override;
    /// The panel closed (or its scene unloaded).
    void on_disable() override;
};

} // namespace ads
