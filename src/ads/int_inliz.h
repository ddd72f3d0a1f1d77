#pragma once
#include "engine/core/component.h"

namespace ads {

/// Switches on crash reporting of uncaught exceptions when its scene starts.
class int_inliz : public engine::Component {
  public:
    /// Checks the SDK's dependencies, then turns fatal crash reports on.
    void start() override;
};

} // namespace ads
