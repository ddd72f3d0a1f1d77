#pragma once
#include <array>

#include <glm/glm.hpp>

namespace sdl_gl {

/// The six planes of a view-projection's clip volume, to skip what a view cannot see.
class Frustum {
  public:
    /// The volume of `view_proj` (GL clip conventions).
    explicit Frustum(const glm::mat4& view_proj) {
        const glm::vec4 row0{view_proj[0][0], view_proj[1][0], view_proj[2][0], view_proj[3][0]};
        const glm::vec4 row1{view_proj[0][1], view_proj[1][1], view_proj[2][1], view_proj[3][1]};
        const glm::vec4 row2{view_proj[0][2], view_proj[1][2], view_proj[2][2], view_proj[3][2]};
        const glm::vec4 row3{view_proj[0][3], view_proj[1][3], view_proj[2][3], view_proj[3][3]};
        planes_ = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
        for (glm::vec4& p : planes_) p /= glm::length(glm::vec3(p));
    }
    /// Whether any part of the sphere may lie inside.
    bool touches(const glm::vec3& centre, float radius) const {
        for (const glm::vec4& p : planes_)
            if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
        return true;
    }

  private:
    /// Inward-facing planes (normal, distance).
    std::array<glm::vec4, 6> planes_;
};

} // namespace sdl_gl
