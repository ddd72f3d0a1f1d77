#pragma once
#include "engine/core/component.h"

namespace ads {

/// Records the start of a game with the analytics SDK when its scene starts.
class FireBaseCustomScript : public engine::Component {
  public:
    /// Checks the SDK's dependencies, then sends "Game_Started".
    void start() override;
};

} // namespace ads
