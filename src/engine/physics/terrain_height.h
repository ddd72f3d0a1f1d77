#pragma once
#include <glm/glm.hpp>

namespace engine {

class Collider;

/// The ground height of a terrain collider (a heightfield, or a mesh collider on a terrain mesh)
/// under the world point's x and z, read from the samples the collider carries, so the game
/// knows where the ground is without asking the physics. Between samples it blends
/// linearly, which stays within a small fraction of a sample step of the physics' triangles.
/// False when the collider is no terrain or the point lies beyond its extent.
bool terrain_height(const Collider& terrain, glm::vec3 point, float& height);

/// The world height of a terrain collider's base (its samples' zero); false when it is no terrain.
bool terrain_base(const Collider& terrain, float& height);

} // namespace engine
