#pragma once
#include <glm/glm.hpp>

#include "backends/sdl_gl/mesh_data.h"

namespace engine {
class Mesh;
struct ModelGeometry;
} // namespace engine

namespace sdl_gl {

/// A box of that edge size centred on the origin.
MeshData build_box(const glm::vec3& size, const glm::vec2& uv_scale);
/// A flat rectangle in the XZ plane facing +Y, size.x by size.y.
MeshData build_plane(const glm::vec2& size, const glm::vec2& uv_scale);
/// A closed cylinder along Y, `height` end to end.
MeshData build_cylinder(float radius, float height, int segments, const glm::vec2& uv_scale);
/// A UV sphere.
MeshData build_sphere(float radius, int segments, int rings, const glm::vec2& uv_scale);
/// A cylinder with half-sphere ends along Y, `height` end to end (at least the diameter).
MeshData build_capsule(float radius, float height, int segments, const glm::vec2& uv_scale);
/// The triangles of a model read from a file, texture coordinates scaled by `uv_scale`.
MeshData build_model(const engine::ModelGeometry& model, const glm::vec2& uv_scale);
/// How finely round primitives are divided.
enum class MeshDetail { near, far };
/// The triangles of a mesh asset's primitive; `far` is the coarse version for objects that
/// cover few pixels and for the shadow map.
MeshData build_mesh(const engine::Mesh& mesh, MeshDetail detail = MeshDetail::near);

} // namespace sdl_gl
