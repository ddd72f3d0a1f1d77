#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace engine {

/// One soft round sprite of a particle set, facing the camera.
struct Sprite {
    /// Its centre in the world.
    glm::vec3 position{0.0f};
    /// Its diameter, metres.
    float size = 0.0f;
    /// Its colour before the light; alpha is its opacity at the centre, fading to nothing at the rim.
    glm::vec4 color{1.0f};
};

/// Sprites in the world that the game moves and the renderer draws, lit by the scene's sun and
/// sky, in one instanced call for every set in view: puffs of dust and spray cost no object each.
/// Positions are in the world, not under the object's transform, so a puff thrown stays where it
/// was thrown while the thrower moves on.
class ParticleSet : public Component {
  public:
    /// What to draw this frame; the owner rewrites it as its particles age.
    std::vector<Sprite> sprites;
};

} // namespace engine
