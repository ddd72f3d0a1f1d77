#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/ref.h"

namespace engine {

class Collider;
class World;

/// The live terrain colliders of a world (heightfields and terrain meshes, triggers aside), for
/// whoever needs the ground's height without asking the physics: found by one search over the
/// components, and kept until one of them goes.
class TerrainSet {
  public:
    /// Finds the live terrains now, in place of those held.
    void search(World& world);
    /// Forgets them.
    void clear() { terrains_.clear(); }
    /// True when none is held.
    bool empty() const { return terrains_.empty(); }
    /// True when one held has been destroyed or stopped being live since the search.
    bool lost() const;
    /// The highest held terrain's ground under the point's x and z; false off every one.
    bool ground_under(glm::vec3 at, float& height) const;
    /// The lowest base (samples' zero) of the held terrains; the largest float when none is held.
    float lowest_base() const;

  private:
    std::vector<Ref<Collider>> terrains_;
};

} // namespace engine
