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
/// every set in view. Positions are in the world, so a mark stays where it was laid. The renderer
/// asks for the triangles as it draws, so a run that draws nothing never builds them.
class GroundMarks : public Component {
  public:
    /// Appends the marks' triangles as they look now, three corners a triangle.
    virtual void write_marks(std::vector<MarkVertex>& out) const = 0;
};

} // namespace engine
