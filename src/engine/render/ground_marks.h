#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace engine {

/// One corner of a ground mark's triangle.
struct MarkVertex {
    /// Where it lies in the world, a little above the ground.
    glm::vec3 position{0.0f};
    /// The colour the ground under it is multiplied by where the mark is full (rgb), and how full
    /// it is there (a: 0 leaves the ground as it is).
    glm::vec4 shade{1.0f, 1.0f, 1.0f, 0.0f};
    /// Across the mark, -1 at one edge to 1 at the other, and metres along it: the soft edges and
    /// the tread blocks.
    glm::vec2 uv{0.0f};
};

/// Marks lying on the ground that the game lays and the renderer draws: they darken the ground
/// they cover by their shade, so they take its light, shadow and fog as they are, in one call for
/// every set in view. Positions are in the world, so a mark stays where it was laid.
class GroundMarks : public Component {
  public:
    /// Three corners a triangle; the owner rewrites them as its marks age.
    std::vector<MarkVertex> mark_vertices;
};

} // namespace engine
