/*
 * Copies a mesh into GPU buffers once, at construction, and measures its bounds while the vertices
 * are still at hand on the CPU. The vertex array records the per-vertex layout (attributes 0 to 2)
 * then, but only switches on the per-instance ones (3 to 9), because their pointers depend on the
 * buffer and offset given to each draw. Construction, drawing and destruction all need the GL
 * context to be current.
 */
#include "backends/sdl_gl/gpu_mesh.h"

#include <algorithm>

#include "backends/sdl_gl/gl.h"
#include "backends/sdl_gl/instance_data.h"

namespace sdl_gl {

GpuMesh::GpuMesh(const MeshData& data) : index_count_(data.indices.size()) {
    // The sphere is centred on the box, so the box comes first and a second pass finds the
    // farthest vertex. Vertices at (0,0,0) and (2,4,0) give centre (1,2,0), half size (1,2,0) and
    // radius about 2.24. An empty mesh keeps zero bounds.
    if (!data.vertices.empty()) {
        glm::vec3 low(data.vertices.front().position), high(low);
        for (const Vertex& v : data.vertices) {
            low = glm::min(low, v.position);
            high = glm::max(high, v.position);
        }
        bound_centre_ = (low + high) * 0.5f;
        bound_half_size_ = (high - low) * 0.5f;
        for (const Vertex& v : data.vertices)
            bound_radius_ = std::max(bound_radius_, glm::distance(v.position, bound_centre_));
    }
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vertex_buffer_);
    glGenBuffers(1, &index_buffer_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vertex_buffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(Vertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    // The vertex array remembers this binding, so it has to be made while vao_ is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, index_buffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
    // A mat4 takes four attribute slots (3 to 6) and a mat3 three (7 to 9); divisor 1 advances
    // them once per instance instead of once per vertex.
    for (GLuint a = 3; a <= 9; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
}

GpuMesh::~GpuMesh() {
    glDeleteBuffers(1, &index_buffer_);
    glDeleteBuffers(1, &vertex_buffer_);
    glDeleteVertexArrays(1, &vao_);
}

void GpuMesh::draw_instances(unsigned instance_buffer, size_t offset, int count) const {
    if (count <= 0 || index_count_ == 0) return;
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, instance_buffer);
    // The batch's slice of the shared instance buffer: attribute pointers carry the offset,
    // which GL 3.3 and ES 3.0 both allow (no base-instance draw needed).
    const auto stride = static_cast<GLsizei>(sizeof(InstanceData));
    for (GLuint column = 0; column < 4; ++column)
        glVertexAttribPointer(
            3 + column, 4, GL_FLOAT, GL_FALSE, stride,
            reinterpret_cast<void*>(offset + offsetof(InstanceData, model) + column * sizeof(glm::vec4)));
    for (GLuint column = 0; column < 3; ++column)
        glVertexAttribPointer(
            7 + column, 3, GL_FLOAT, GL_FALSE, stride,
            reinterpret_cast<void*>(offset + offsetof(InstanceData, normal) + column * sizeof(glm::vec3)));
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(index_count_), GL_UNSIGNED_INT, nullptr, count);
    glBindVertexArray(0);
}

} // namespace sdl_gl
