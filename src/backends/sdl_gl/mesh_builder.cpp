#include "backends/sdl_gl/mesh_builder.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "backends/sdl_gl/road_builder.h"
#include "backends/sdl_gl/terrain_builder.h"
#include "engine/render/mesh.h"
#include "engine/render/model_geometry.h"

namespace sdl_gl {

namespace {

// Rings of a surface of revolution around Y: `profile` gives (radius, y) for t in 0..1 from the
// bottom pole to the top. Normals come from `normal_of`.
template <class Profile, class NormalOf>
void add_revolution(MeshData& out, int segments, int rings, const glm::vec2& uv_scale, Profile profile,
                    NormalOf normal_of) {
    const auto base = static_cast<uint32_t>(out.vertices.size());
    for (int r = 0; r <= rings; ++r) {
        const float t = static_cast<float>(r) / static_cast<float>(rings);
        const glm::vec2 ry = profile(t);
        for (int s = 0; s <= segments; ++s) {
            const float u = static_cast<float>(s) / static_cast<float>(segments);
            const float a = u * glm::two_pi<float>();
            const glm::vec3 around{std::sin(a), 0.0f, std::cos(a)};
            Vertex v;
            v.position = {around.x * ry.x, ry.y, around.z * ry.x};
            v.normal = normal_of(around, t);
            v.uv = glm::vec2(u, t) * uv_scale;
            out.vertices.push_back(v);
        }
    }
    const auto row = static_cast<uint32_t>(segments + 1);
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            const uint32_t a = base + static_cast<uint32_t>(r) * row + static_cast<uint32_t>(s);
            const uint32_t b = a + row;
            // The angle turns from +Z towards +X and rings climb in y, so a, a+1, b+1 runs
            // counter-clockwise seen from outside.
            out.indices.insert(out.indices.end(), {a, a + 1, b + 1, a, b + 1, b});
        }
}

void add_disc(MeshData& out, float radius, float y, bool up, int segments, const glm::vec2& uv_scale) {
    const auto centre = static_cast<uint32_t>(out.vertices.size());
    const glm::vec3 n{0.0f, up ? 1.0f : -1.0f, 0.0f};
    out.vertices.push_back({{0.0f, y, 0.0f}, n, glm::vec2(0.5f) * uv_scale});
    for (int s = 0; s <= segments; ++s) {
        const float a = static_cast<float>(s) / static_cast<float>(segments) * glm::two_pi<float>();
        const glm::vec2 c{std::sin(a), std::cos(a)};
        out.vertices.push_back({{c.x * radius, y, c.y * radius}, n, (c * 0.5f + 0.5f) * uv_scale});
    }
    for (int s = 0; s < segments; ++s) {
        const uint32_t a = centre + 1 + static_cast<uint32_t>(s);
        if (up)
            out.indices.insert(out.indices.end(), {centre, a, a + 1});
        else
            out.indices.insert(out.indices.end(), {centre, a + 1, a});
    }
}

// The samples of a terrain mesh as a grid, read the way the physics reads a heightfield
// collider's (a partial last row is dropped, too few samples make it flat), so the two agree.
HeightGrid terrain_grid(const engine::Mesh& mesh) {
    HeightGrid grid;
    const auto& samples = mesh.heights.items();
    const int columns = mesh.heightfield_columns;
    if (columns < 2 || samples.size() < static_cast<size_t>(columns) * 2) {
        grid.columns = grid.rows = 2;
        grid.heights.assign(4, 0.0f);
        return grid;
    }
    grid.columns = columns;
    grid.rows = static_cast<int>(samples.size() / static_cast<size_t>(columns));
    grid.heights.assign(samples.begin(), samples.begin() + static_cast<long>(grid.rows) * columns);
    for (float& h : grid.heights) h = std::clamp(h, 0.0f, 1.0f);
    return grid;
}

} // namespace

MeshData build_box(const glm::vec3& size, const glm::vec2& uv_scale) {
    MeshData out;
    const glm::vec3 h = size * 0.5f;
    // Each face: its normal and two edge directions whose cross product is the normal.
    struct Face {
        glm::vec3 n, u, v;
    };
    const Face faces[6] = {{{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                           {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
                           {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}}};
    for (const Face& f : faces) {
        auto corner = [&](float su, float sv, glm::vec2 uv) {
            return Vertex{(f.n + f.u * su + f.v * sv) * h, f.n, uv * uv_scale};
        };
        out.add_quad(corner(-1, -1, {0, 0}), corner(1, -1, {1, 0}), corner(1, 1, {1, 1}), corner(-1, 1, {0, 1}));
    }
    return out;
}

MeshData build_plane(const glm::vec2& size, const glm::vec2& uv_scale) {
    MeshData out;
    const glm::vec2 h = size * 0.5f;
    const glm::vec3 n{0, 1, 0};
    out.add_quad({{-h.x, 0, h.y}, n, glm::vec2(0, 0) * uv_scale}, {{h.x, 0, h.y}, n, glm::vec2(1, 0) * uv_scale},
                 {{h.x, 0, -h.y}, n, glm::vec2(1, 1) * uv_scale}, {{-h.x, 0, -h.y}, n, glm::vec2(0, 1) * uv_scale});
    return out;
}

MeshData build_cylinder(float radius, float height, int segments, const glm::vec2& uv_scale) {
    MeshData out;
    const float h = height * 0.5f;
    add_revolution(
        out, segments, 1, uv_scale, [&](float t) { return glm::vec2(radius, -h + t * height); },
        [](const glm::vec3& around, float) { return around; });
    add_disc(out, radius, h, true, segments, uv_scale);
    add_disc(out, radius, -h, false, segments, uv_scale);
    return out;
}

MeshData build_sphere(float radius, int segments, int rings, const glm::vec2& uv_scale) {
    MeshData out;
    auto angle = [](float t) { return (t - 0.5f) * glm::pi<float>(); };
    add_revolution(
        out, segments, rings, uv_scale,
        [&](float t) { return glm::vec2(std::cos(angle(t)) * radius, std::sin(angle(t)) * radius); },
        [&](const glm::vec3& around, float t) {
            return glm::vec3(around.x * std::cos(angle(t)), std::sin(angle(t)), around.z * std::cos(angle(t)));
        });
    return out;
}

MeshData build_capsule(float radius, float height, int segments, const glm::vec2& uv_scale) {
    MeshData out;
    const float half_mid = std::max(height * 0.5f - radius, 0.0f);
    const int cap_rings = std::max(segments / 4, 2);
    const int rings = cap_rings * 2 + 1;
    // The profile runs pole to pole: a half sphere, the straight middle, the other half sphere.
    auto lat = [&](float t) {
        const float k = t * static_cast<float>(rings);
        if (k <= static_cast<float>(cap_rings))
            return std::pair{(k / static_cast<float>(cap_rings) - 1.0f) * glm::half_pi<float>(), -half_mid};
        if (k >= static_cast<float>(cap_rings + 1))
            return std::pair{(k - static_cast<float>(cap_rings + 1)) / static_cast<float>(cap_rings) *
                                 glm::half_pi<float>(),
                             half_mid};
        return std::pair{0.0f, -half_mid + (k - static_cast<float>(cap_rings)) * 2.0f * half_mid};
    };
    add_revolution(
        out, segments, rings, uv_scale,
        [&](float t) {
            auto [a, y] = lat(t);
            return glm::vec2(std::cos(a) * radius, y + std::sin(a) * radius);
        },
        [&](const glm::vec3& around, float t) {
            const float a = lat(t).first;
            return glm::vec3(around.x * std::cos(a), std::sin(a), around.z * std::cos(a));
        });
    return out;
}

MeshData build_model(const engine::ModelGeometry& model, const glm::vec2& uv_scale) {
    MeshData out;
    // The registry hands over whole lists, checked as they were read; anything short is no model.
    const size_t corners = model.positions.size();
    if (model.normals.size() != corners || model.uvs.size() != corners) return out;
    out.vertices.reserve(corners);
    for (size_t k = 0; k < corners; ++k)
        out.vertices.push_back({model.positions[k], model.normals[k], model.uvs[k] * uv_scale});
    out.indices.reserve(model.indices.size());
    for (size_t k = 0; k + 2 < model.indices.size(); k += 3)
        if (model.indices[k] < corners && model.indices[k + 1] < corners && model.indices[k + 2] < corners)
            out.indices.insert(out.indices.end(), {model.indices[k], model.indices[k + 1], model.indices[k + 2]});
    return out;
}

MeshData build_mesh(const engine::Mesh& mesh, MeshDetail detail) {
    // Near: enough segments for smooth shading up close. Far: a software renderer's vertex work
    // is what limits a field of thousands, and a distant round shape needs few corners.
    const bool near = detail == MeshDetail::near;
    switch (mesh.primitive) {
    case engine::MeshPrimitive::box: return build_box(mesh.size, mesh.uv_scale);
    case engine::MeshPrimitive::plane: return build_plane({mesh.size.x, mesh.size.z}, mesh.uv_scale);
    case engine::MeshPrimitive::cylinder:
        return build_cylinder(mesh.radius, mesh.height, near ? 18 : 8, mesh.uv_scale);
    case engine::MeshPrimitive::sphere:
        return build_sphere(mesh.radius, near ? 18 : 8, near ? 10 : 5, mesh.uv_scale);
    case engine::MeshPrimitive::capsule:
        return build_capsule(mesh.radius, mesh.height, near ? 16 : 8, mesh.uv_scale);
    case engine::MeshPrimitive::terrain: return build_heightfield(terrain_grid(mesh), mesh.size, mesh.uv_scale);
    case engine::MeshPrimitive::road:
        // One square texture tile per road width along it at a uv_scale of 1.
        return build_road(mesh.waypoints.items(), mesh.width, mesh.width / std::max(mesh.uv_scale.y, 1e-3f));
    case engine::MeshPrimitive::model:
        return build_model(near || mesh.far_geometry.positions.empty() ? mesh.geometry : mesh.far_geometry,
                           mesh.uv_scale);
    }
    return build_box(mesh.size, mesh.uv_scale);
}

} // namespace sdl_gl
