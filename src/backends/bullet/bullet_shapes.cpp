#include "backends/bullet/bullet_shapes.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <algorithm>
#include <cmath>

#include "engine/physics/collider.h"
#include "engine/render/mesh.h"

namespace bullet {

namespace {

constexpr float pi = 3.14159265358979f;
// Half an edge, in metres, past which a static box is built of triangles.
constexpr float large_box = 20.0f;

void quad(std::vector<glm::vec3>& out, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
    out.insert(out.end(), {a, b, c, a, c, d});
}

void box_triangles(std::vector<glm::vec3>& out, glm::vec3 half) {
    const glm::vec3 h = half;
    quad(out, {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z});
    quad(out, {-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, -h.y, h.z});
    quad(out, {-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {-h.x, h.y, h.z}, {-h.x, -h.y, h.z});
    quad(out, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z});
    quad(out, {-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z});
    quad(out, {-h.x, -h.y, -h.z}, {-h.x, -h.y, h.z}, {h.x, -h.y, h.z}, {h.x, -h.y, -h.z});
}

// A surface of revolution about Y: radius r(t) at height y(t), t from 0 (bottom) to 1 (top).
template <class Profile> void lathe(std::vector<glm::vec3>& out, int rings, int segments, Profile profile) {
    for (int i = 0; i < rings; ++i) {
        const auto [r0, y0] = profile(float(i) / rings);
        const auto [r1, y1] = profile(float(i + 1) / rings);
        for (int s = 0; s < segments; ++s) {
            const float a0 = 2 * pi * s / segments, a1 = 2 * pi * (s + 1) / segments;
            quad(out, {r0 * std::cos(a0), y0, r0 * std::sin(a0)}, {r0 * std::cos(a1), y0, r0 * std::sin(a1)},
                 {r1 * std::cos(a1), y1, r1 * std::sin(a1)}, {r1 * std::cos(a0), y1, r1 * std::sin(a0)});
        }
    }
}

/// A terrain mesh's ground as two triangles per grid square.
void terrain_triangles(std::vector<glm::vec3>& out, const engine::Mesh& mesh) {
    // Same reading of the samples as the renderer's: partial rows dropped, too few is flat.
    const auto& samples = mesh.heights.items();
    const int columns = mesh.heightfield_columns;
    const bool grid = columns >= 2 && samples.size() >= size_t(columns) * 2;
    const int cols = grid ? columns : 2;
    const int rows = grid ? int(samples.size() / size_t(columns)) : 2;
    auto at = [&](int c, int row) {
        const size_t sample = size_t(row) * size_t(cols) + size_t(c);
        const float height = grid ? std::clamp(samples[sample], 0.0f, 1.0f) : 0.0f;
        return glm::vec3(mesh.size.x * (float(c) / float(cols - 1) - 0.5f), height * mesh.size.y,
                         mesh.size.z * (float(row) / float(rows - 1) - 0.5f));
    };
    for (int row = 0; row + 1 < rows; ++row)
        for (int c = 0; c + 1 < cols; ++c)
            quad(out, at(c, row), at(c, row + 1), at(c + 1, row + 1), at(c + 1, row));
}

/// A road mesh as a flat strip along its waypoints; a small square when it has no length.
void road_triangles(std::vector<glm::vec3>& out, const engine::Mesh& mesh) {
    // A flat quad per leg; the renderer's mitred joins differ by a sliver at the bends.
    const auto& points = mesh.waypoints.items();
    const float half = mesh.width * 0.5f;
    for (size_t k = 0; k + 1 < points.size(); ++k) {
        glm::vec3 along = points[k + 1] - points[k];
        along.y = 0.0f;
        if (glm::dot(along, along) < 1e-8f) continue;
        const glm::vec3 side = glm::normalize(glm::vec3(along.z, 0.0f, -along.x)) * half;
        quad(out, points[k] - side, points[k] + side, points[k + 1] + side, points[k + 1] - side);
    }
    if (out.empty()) box_triangles(out, glm::vec3(half, 0.0f, half));
}

/// A model mesh's triangles (those whose corners all exist); its box when none do.
void model_triangles(std::vector<glm::vec3>& out, const engine::Mesh& mesh) {
    const auto& g = mesh.geometry;
    const size_t n = g.positions.size();
    for (size_t k = 0; k + 2 < g.indices.size(); k += 3)
        if (g.indices[k] < n && g.indices[k + 1] < n && g.indices[k + 2] < n)
            out.insert(out.end(),
                       {g.positions[g.indices[k]], g.positions[g.indices[k + 1]], g.positions[g.indices[k + 2]]});
    if (out.empty()) box_triangles(out, mesh.size * 0.5f);
}

/// A Bullet triangle mesh shape over consecutive triples of `tris`, each corner multiplied by `scale`.
void triangle_mesh_shape(const std::vector<glm::vec3>& tris, const glm::vec3& scale, OwnedShape& into) {
    into.triangles = std::make_unique<btTriangleMesh>();
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        auto at = [&](size_t k) {
            return btVector3(tris[k].x * scale.x, tris[k].y * scale.y, tris[k].z * scale.z);
        };
        into.triangles->addTriangle(at(i), at(i + 1), at(i + 2));
    }
    into.shape = std::make_unique<btBvhTriangleMeshShape>(into.triangles.get(), true);
}

/// A box collider's shape: a box, or triangles for a large static one.
void box_shape(const engine::Collider& c, const glm::vec3& scale, bool solid_static, OwnedShape& into) {
    const glm::vec3 half = glm::abs(c.size * scale) * 0.5f;
    if (solid_static && std::max({half.x, half.y, half.z}) > large_box) {
        std::vector<glm::vec3> tris;
        box_triangles(tris, half);
        triangle_mesh_shape(tris, glm::vec3(1.0f), into);
        return;
    }
    into.shape = std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
}

/// A mesh or convex collider's shape: its primitive's hull for a convex or moving one, else its triangles.
void mesh_shape(const engine::Collider& c, const glm::vec3& scale, bool dynamic, OwnedShape& into) {
    const std::vector<glm::vec3> tris = primitive_triangles(c);
    if (c.shape == engine::ColliderShape::convex || dynamic) {
        auto hull = std::make_unique<btConvexHullShape>();
        for (const glm::vec3& v : tris)
            hull->addPoint(btVector3(v.x * scale.x, v.y * scale.y, v.z * scale.z), false);
        hull->recalcLocalAabb();
        hull->optimizeConvexHull();
        into.shape = std::move(hull);
        return;
    }
    triangle_mesh_shape(tris, scale, into);
}

/// A heightfield collider's shape over its whole rows of samples (flat when too few), with the
/// offset moved so height 0 sits at the object's origin.
void heightfield_shape(const engine::Collider& c, const glm::vec3& scale, OwnedShape& into, btTransform& offset) {
    int columns = c.heightfield_columns;
    const auto& samples = c.heights.items();
    if (columns < 2 || samples.size() < size_t(columns) * 2) {
        columns = 2;
        into.heights.assign(4, 0.0f);
    } else {
        into.heights.assign(samples.begin(), samples.begin() + (samples.size() / columns) * columns);
    }
    const int rows = int(into.heights.size()) / columns;
    const float top = std::abs(c.size.y * scale.y);
    for (float& h : into.heights) h = std::clamp(h, 0.0f, 1.0f) * top;
    // Bullet centres the field between its lowest and highest height; shift it back so
    // height 0 sits at the object's origin.
    auto field = std::make_unique<btHeightfieldTerrainShape>(columns, rows, into.heights.data(), 1.0f, 0.0f, top, 1,
                                                             PHY_FLOAT, false);
    const float sx = std::abs(c.size.x * scale.x) / float(columns - 1);
    const float sz = std::abs(c.size.z * scale.z) / float(rows - 1);
    field->setLocalScaling(btVector3(sx, 1.0f, sz));
    offset.setOrigin(offset.getOrigin() + btVector3(0, top * 0.5f, 0));
    into.shape = std::move(field);
}

} // namespace

std::vector<glm::vec3> primitive_triangles(const engine::Collider& collider) {
    std::vector<glm::vec3> out;
    const engine::Mesh* mesh = collider.mesh.get();
    if (!mesh) {
        box_triangles(out, collider.size * 0.5f);
        return out;
    }
    using engine::MeshPrimitive;
    const float r = mesh->radius, h = mesh->height;
    switch (mesh->primitive) {
    case MeshPrimitive::box: box_triangles(out, mesh->size * 0.5f); break;
    case MeshPrimitive::plane: {
        const glm::vec2 e{mesh->size.x * 0.5f, mesh->size.z * 0.5f};
        quad(out, {-e.x, 0, -e.y}, {-e.x, 0, e.y}, {e.x, 0, e.y}, {e.x, 0, -e.y});
        break;
    }
    case MeshPrimitive::cylinder:
        lathe(out, 1, 16, [&](float t) { return std::pair{r, (t - 0.5f) * h}; });
        lathe(out, 1, 16, [&](float t) { return std::pair{r * t, h * 0.5f}; });
        lathe(out, 1, 16, [&](float t) { return std::pair{r * (1 - t), -h * 0.5f}; });
        break;
    case MeshPrimitive::sphere:
        lathe(out, 8, 16, [&](float t) { return std::pair{r * std::sin(pi * t), -r * std::cos(pi * t)}; });
        break;
    case MeshPrimitive::capsule: {
        const float half = std::max(h * 0.5f - r, 0.0f);
        lathe(out, 8, 16, [&](float t) {
            const float a = pi * t;
            const float y = -r * std::cos(a) + (t < 0.5f ? -half : half);
            return std::pair{r * std::sin(a), y};
        });
        break;
    }
    case MeshPrimitive::terrain: terrain_triangles(out, *mesh); break;
    case MeshPrimitive::road: road_triangles(out, *mesh); break;
    case MeshPrimitive::model: model_triangles(out, *mesh); break;
    }
    return out;
}

void build_collider_shape(const engine::Collider& c, const glm::vec3& scale, bool dynamic, bool solid_static,
                          OwnedShape& into, btTransform& offset) {
    offset.setIdentity();
    offset.setOrigin(btVector3(c.center.x * scale.x, c.center.y * scale.y, c.center.z * scale.z));
    const float round = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    const float across = std::max(std::abs(scale.x), std::abs(scale.z));
    using engine::ColliderShape;
    switch (c.shape) {
    case ColliderShape::box: box_shape(c, scale, solid_static, into); return;
    case ColliderShape::sphere: into.shape = std::make_unique<btSphereShape>(c.radius * round); return;
    case ColliderShape::capsule: {
        const float radius = c.radius * across;
        const float straight = std::max(c.height * std::abs(scale.y) - 2 * radius, 0.0f);
        into.shape = std::make_unique<btCapsuleShape>(radius, straight);
        return;
    }
    case ColliderShape::mesh:
    case ColliderShape::convex: mesh_shape(c, scale, dynamic, into); return;
    case ColliderShape::heightfield: heightfield_shape(c, scale, into, offset); return;
    }
}

} // namespace bullet
