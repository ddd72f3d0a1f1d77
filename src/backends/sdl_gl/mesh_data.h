#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace sdl_gl {

/// One corner of a triangle as the scene shaders read it.
struct Vertex {
    /// Position in the mesh's own space.
    glm::vec3 position{0.0f};
    /// Unit outward normal.
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    /// Texture coordinate (repeats already applied).
    glm::vec2 uv{0.0f};
};

/// Triangles on the CPU, before upload. Triangles wind counter-clockwise seen from outside
/// (the cross product of their edges points along the normal).
struct MeshData {
    /// The corners.
    std::vector<Vertex> vertices;
    /// Three indices a triangle.
    std::vector<uint32_t> indices;

    /// Appends a quad a-b-c-d (counter-clockwise seen from outside) with one normal.
    void add_quad(const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d) {
        const auto base = static_cast<uint32_t>(vertices.size());
        vertices.insert(vertices.end(), {a, b, c, d});
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
};

} // namespace sdl_gl
