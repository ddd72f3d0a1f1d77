#pragma once
#include <cstddef>

#include "backends/sdl_gl/mesh_data.h"

namespace sdl_gl {

/// A mesh in GPU buffers, drawn many times in one call with per-instance matrices read from a
/// shared instance buffer (see InstanceData).
class GpuMesh {
  public:
    /// Uploads the triangles.
    explicit GpuMesh(const MeshData& data);
    /// Frees the buffers.
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    /// Draws `count` instances whose data starts at byte `offset` of the bound instance buffer
    /// `instance_buffer`.
    void draw_instances(unsigned instance_buffer, size_t offset, int count) const;
    /// Triangles it holds.
    size_t triangle_count() const { return index_count_ / 3; }
    /// Centre of a sphere around every vertex, in the mesh's space.
    const glm::vec3& bound_centre() const { return bound_centre_; }
    /// Radius of that sphere.
    float bound_radius() const { return bound_radius_; }
    /// Half the size of the box around every vertex (centred on bound_centre), in the mesh's space.
    const glm::vec3& bound_half_size() const { return bound_half_size_; }

  private:
    /// The vertex array.
    unsigned vao_ = 0;
    /// The vertices.
    unsigned vertex_buffer_ = 0;
    /// The triangle indices.
    unsigned index_buffer_ = 0;
    /// Indices to draw.
    size_t index_count_ = 0;
    /// The bounding sphere, for culling.
    glm::vec3 bound_centre_{0.0f};
    /// Its radius.
    float bound_radius_ = 0.0f;
    /// The bounding box's half size, for ordering draws by their nearest point.
    glm::vec3 bound_half_size_{0.0f};
};

} // namespace sdl_gl
