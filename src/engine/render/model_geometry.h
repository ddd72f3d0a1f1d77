#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

/// The triangles of a model read from a content file: one corner list (position, normal and
/// texture coordinate at the same index) and three indices a triangle, counter-clockwise seen
/// from outside.
struct ModelGeometry {
    /// Corner positions in the model's own space.
    std::vector<glm::vec3> positions;
    /// Unit normals, one a corner.
    std::vector<glm::vec3> normals;
    /// Texture coordinates, one a corner (0 where the file gives none).
    std::vector<glm::vec2> uvs;
    /// Three corner indices a triangle.
    std::vector<uint32_t> indices;
};

} // namespace engine
