#pragma once
#include <glm/glm.hpp>

#include "engine/physics/terrain_set.h"

namespace engine {
class GameObject;
class World;
} // namespace engine

namespace presentation {

/// Keeps a chase camera above the ground it passes over. Its eased height lags the vehicle on a
/// climb, and behind a vehicle going over a crest the ground can rise above the follow height:
/// without this the player looks at the world from under the terrain.
class GroundClearance {
  public:
    /// Metres the camera keeps over the terrain under it.
    static constexpr float clearance = 1.2f;
    /// Raises `point`, where the camera on `camera` goes, to `clearance` metres over the terrain
    /// under it, if it stands over one; only while that camera draws (a view the player does
    /// not see is lifted the frame it is shown).
    void lift(engine::World& world, const engine::GameObject& camera, glm::vec3& point);

  private:
    engine::TerrainSet terrains_;
    /// Frames until the next search while no terrain is known (scenes without one search once a
    /// second, not every frame).
    int search_in_ = 0;
};

} // namespace presentation
