/*
 * Works out a terrain collider's ground height from its sample grid alone. Both kinds of terrain
 * are first reduced to one view of samples, column count and size. The world point is then taken
 * into the collider's local space, turned into grid coordinates, blended between the four samples
 * around it, and carried back to world space for its y.
 */
#include "engine/physics/terrain_height.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/physics/collider.h"

namespace engine {

namespace {

/// The samples and extent of a terrain collider, as the physics reads them.
struct Samples {
    // Borrowed from the collider or its mesh, so it must not outlive the query.
    const std::vector<float>* heights = nullptr;
    int columns = 0;
    glm::vec3 size{0.0f};
};

bool samples_of(const Collider& c, Samples& out) {
    if (c.shape == ColliderShape::heightfield) {
        out = {&c.heights.items(), c.heightfield_columns, c.size};
        return true;
    }
    const Mesh* mesh = c.mesh.get();
    if (c.shape != ColliderShape::mesh || !mesh || mesh->primitive != MeshPrimitive::terrain) return false;
    out = {&mesh->heights.items(), mesh->heightfield_columns, mesh->size};
    return true;
}

} // namespace

bool terrain_height(const Collider& terrain, glm::vec3 point, float& height) {
    Samples s;
    if (!samples_of(terrain, s) || s.size.x <= 0.0f || s.size.z <= 0.0f) return false;
    const Transform& t = terrain.transform();
    const glm::vec3 local = t.inverse_transform_point(point) - terrain.center;
    // Partial rows are dropped and too few samples read as flat, as the physics reads them.
    const bool grid = s.columns >= 2 && s.heights->size() >= size_t(s.columns) * 2;
    const int cols = grid ? s.columns : 2;
    const int rows = grid ? int(s.heights->size() / size_t(cols)) : 2;
    // The grid is centred on the collider, hence the half. With 5 columns and a width of 100,
    // local x 25 gives (0.25 + 0.5) * 4 = 3.
    const float u = (local.x / s.size.x + 0.5f) * float(cols - 1);
    const float v = (local.z / s.size.z + 0.5f) * float(rows - 1);
    // The negated test also turns away NaN coordinates before they are cast to int.
    if (!(u >= 0.0f && v >= 0.0f && u <= float(cols - 1) && v <= float(rows - 1))) return false;
    auto at = [&](int c, int r) {
        return grid ? std::clamp((*s.heights)[size_t(r) * size_t(cols) + size_t(c)], 0.0f, 1.0f) : 0.0f;
    };
    // Keeps the far edge inside the last cell: with 5 columns, u = 4 gives c0 = 3 and fu = 1, so
    // column 5 is never read.
    const int c0 = std::min(int(u), cols - 2);
    const int r0 = std::min(int(v), rows - 2);
    const float fu = u - float(c0);
    const float fv = v - float(r0);
    const float near_row = at(c0, r0) + (at(c0 + 1, r0) - at(c0, r0)) * fu;
    const float far_row = at(c0, r0 + 1) + (at(c0 + 1, r0 + 1) - at(c0, r0 + 1)) * fu;
    const float sample = near_row + (far_row - near_row) * fv;
    height = t.transform_point(glm::vec3(local.x, sample * s.size.y, local.z) + terrain.center).y;
    return true;
}

bool terrain_base(const Collider& terrain, float& height) {
    Samples s;
    if (!samples_of(terrain, s)) return false;
    height = terrain.transform().transform_point(terrain.center).y;
    return true;
}

} // namespace engine
