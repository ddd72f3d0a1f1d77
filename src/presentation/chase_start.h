#pragma once
#include "engine/core/component.h"

namespace presentation {

/// Sits on a chase camera's object (beside `smoothfollow2` or `smoothfollow`) and, the first
/// frame that camera has a vehicle, puts it straight behind the vehicle at its follow distance
/// and height, looking at it: a level's first frame shows the vehicle from behind with the road
/// ahead instead of the camera swinging round from where the scene left it. Then it is done.
class ChaseStart : public engine::Component {
  public:
    /// Places the camera once the vehicle is where the level put it (after every start).
    void update() override;
};

} // namespace presentation
