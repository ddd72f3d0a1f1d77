#pragma once
#include <glm/glm.hpp>

namespace sdl_gl {

/// What the scene shaders read per drawn object (attributes 3 to 9).
struct InstanceData {
    /// Local to world.
    glm::mat4 model{1.0f};
    /// Inverse transpose of the model's upper 3x3, so scaled objects keep true normals.
    glm::mat3 normal{1.0f};
};

} // namespace sdl_gl
