/*
 * Calls the mesh builders directly and measures the vertices and indices they return, without
 * drawing a frame. One shared helper checks indices and winding, the other measures extents; the
 * tests then add what is particular to each shape, such as vertex order, texture coordinates or
 * enclosed volume. Builder inputs are small and chosen so that the expected positions can be
 * worked out by hand. The last test instead loads the shipped asset list and puts its vehicle
 * parts through the same two helpers. Each test builds its own data, so their order does not
 * matter.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <tuple>

#include "backends/sdl_gl/mesh_builder.h"
#include "backends/sdl_gl/mesh_tiles.h"
#include "backends/sdl_gl/road_builder.h"
#include "backends/sdl_gl/terrain_builder.h"
#include "engine/render/mesh.h"
#include "engine/scene/asset_registry.h"

using namespace sdl_gl;

namespace {

/// Every index is in range and every triangle winds counter-clockwise seen from the side its
/// vertex normals point to (back-face culling relies on it).
void expect_sound(const MeshData& m) {
    // A failed ASSERT here returns from this helper only; the calling test carries on with its
    // next line.
    ASSERT_FALSE(m.indices.empty());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    // Bad triangles are counted and reported once, so a mesh that is entirely inside out gives one
    // failure instead of thousands.
    int wrong = 0;
    for (size_t k = 0; k < m.indices.size(); k += 3) {
        for (size_t j = 0; j < 3; ++j) ASSERT_LT(m.indices[k + j], m.vertices.size());
        const Vertex& a = m.vertices[m.indices[k]];
        const Vertex& b = m.vertices[m.indices[k + 1]];
        const Vertex& c = m.vertices[m.indices[k + 2]];
        // For counter-clockwise a, b, c the cross product points at the viewer, and its length is
        // twice the triangle's area. Corners (0,0,0), (1,0,0), (0,1,0) give (0,0,1), which must
        // agree with the normals.
        const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        if (glm::length(face) < 1e-6f) continue; // the pole rows of a sphere collapse to points
        // The summed vertex normals stand for the triangle's outward side. A dot product of
        // exactly zero also counts as wrong, since normals lying in the face's plane show no side.
        if (glm::dot(face, a.normal + b.normal + c.normal) <= 0.0f) ++wrong;
    }
    EXPECT_EQ(wrong, 0) << "triangles wound against their normals";
}

/// The extent of the vertices.
std::pair<glm::vec3, glm::vec3> bounds(const MeshData& m) {
    // Starting from an inverted range lets the first vertex set both ends. A mesh without vertices
    // keeps low above high.
    glm::vec3 low(1e9f), high(-1e9f);
    for (const Vertex& v : m.vertices) {
        low = glm::min(low, v.position);
        high = glm::max(high, v.position);
    }
    return {low, high};
}

} // namespace

TEST(MeshBuilders, PrimitivesAreClosedOutwardAndOfTheirSize) {
    struct Case {
        std::string name;
        std::function<MeshData()> build;
        glm::vec3 extent;
    };
    // Extents are full sizes, so a radius of 0.5 gives 1 across. The short capsule asks for a
    // height of 0.4, less than its two caps need, and is expected to come out 1 high, as a sphere.
    const Case cases[] = {
        {"box",
         [] {
             return build_box({2, 1, 4}, {1, 1});
         },
         {2, 1, 4}},
        {"plane",
         [] {
             return build_plane({10, 6}, {1, 1});
         },
         {10, 0, 6}},
        {"cylinder",
         [] {
             return build_cylinder(0.5f, 2.0f, 24, {1, 1});
         },
         {1, 2, 1}},
        {"sphere",
         [] {
             return build_sphere(0.5f, 24, 16, {1, 1});
         },
         {1, 1, 1}},
        {"capsule",
         [] {
             return build_capsule(0.5f, 3.0f, 20, {1, 1});
         },
         {1, 3, 1}},
        {"short capsule",
         [] {
             return build_capsule(0.5f, 0.4f, 20, {1, 1});
         },
         {1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MeshData m = c.build();
        expect_sound(m);
        const auto [low, high] = bounds(m);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(high[axis] - low[axis], c.extent[axis], 0.02f) << "axis " << axis;
            // The sum of both ends is twice the centre, so this allows the centre to be 0.01 off
            // the origin.
            EXPECT_NEAR(high[axis] + low[axis], 0.0f, 0.02f) << "centred on axis " << axis;
        }
    }
}

TEST(MeshBuilders, HeightfieldFollowsItsHeightsWithUpwardNormals) {
    // Three columns by two rows, stored row by row along X, so a vertex's index is row * 3 +
    // column. Both rows climb 0, 0.5, 1, which makes a plain slope towards +X.
    HeightGrid grid{3, 2, {0.0f, 0.5f, 1.0f, 0.0f, 0.5f, 1.0f}};
    const MeshData m = build_heightfield(grid, {20, 10, 8}, {4, 4});
    expect_sound(m);
    ASSERT_EQ(m.vertices.size(), 6u);
    EXPECT_FLOAT_EQ(m.vertices[0].position.x, -10.0f);
    // Heights are fractions of the size's Y: vertex 2 has height 1, and 1 * 10 = 10.
    EXPECT_FLOAT_EQ(m.vertices[2].position.y, 10.0f);
    EXPECT_FLOAT_EQ(m.vertices[5].position.z, 4.0f);
    // The ground rises towards +X, so its normals lean back towards -X.
    EXPECT_LT(m.vertices[1].normal.x, 0.0f);
    EXPECT_GT(m.vertices[1].normal.y, 0.0f);

    const HeightGrid hills = noise_heights(33, 33, 42, 8.0f);
    float low = 1.0f, high = 0.0f;
    for (float h : hills.heights) {
        low = std::min(low, h);
        high = std::max(high, h);
    }
    EXPECT_GE(low, 0.0f);
    EXPECT_LE(high, 1.0f);
    EXPECT_GT(high - low, 0.1f) << "hills, not a flat plain";
    EXPECT_EQ(noise_heights(33, 33, 42, 8.0f).heights, hills.heights) << "the same seed gives the same land";
}

TEST(MeshBuilders, RoadRibbonRunsAlongItsWaypointsWithABankEachSide) {
    const MeshData road = build_road({{0, 0, 0}, {0, 0, 10}, {0, 0, 10}, {10, 1, 20}}, 6.0f, 5.0f);
    expect_sound(road);
    // The repeated waypoint is dropped: three points, each a row of bank, edge, edge, bank.
    ASSERT_EQ(road.vertices.size(), 12u);
    // With four vertices to a row, 1 and 2 are the first row's road edges, 5 is an edge of the
    // second row and 10 an edge of the third.
    EXPECT_FLOAT_EQ(glm::distance(road.vertices[1].position, road.vertices[2].position), 6.0f);
    EXPECT_FLOAT_EQ(road.vertices[1].position.x, -3.0f) << "left of a road heading +Z is -X";
    EXPECT_FLOAT_EQ(road.vertices[5].uv.y, 2.0f) << "10 m at one repeat every 5 m";
    EXPECT_FLOAT_EQ(road.vertices[10].position.y, 1.0f);
    for (int side : {0, 3}) {
        // Each bank reaches out and down from its edge, facing up and outwards.
        const Vertex& bank = road.vertices[side];
        const Vertex& edge = road.vertices[side == 0 ? 1 : 2];
        EXPECT_FLOAT_EQ(edge.position.y - bank.position.y, road_bank);
        EXPECT_NEAR(std::abs(bank.position.x - edge.position.x), road_bank, 1e-5f);
        EXPECT_GT(bank.normal.y, 0.5f);
        EXPECT_GT(bank.normal.x * (side == 0 ? -1.0f : 1.0f), 0.5f);
        EXPECT_EQ(bank.uv.x, edge.uv.x) << "in the edge's colour";
    }
    EXPECT_EQ(road.indices.size(), 2u * 3u * 6u) << "two stretches of three strips";

    // Fewer than two distinct waypoints leave no stretch to build, so the mesh comes back empty.
    EXPECT_TRUE(build_road({{1, 0, 1}}, 6.0f, 5.0f).indices.empty());
    EXPECT_TRUE(build_road({{1, 0, 1}, {1, 0, 1}}, 6.0f, 5.0f).indices.empty());
}

// A ground-sized mesh is drawn in tiles: every triangle lands in exactly one tile, whole and
// unchanged, and each tile keeps to its square (give or take the triangles on its edge).
TEST(MeshBuilders, GroundSizedMeshesSplitIntoTilesThatKeepEveryTriangle) {
    // 41 samples along 200 m make 40 cells of 5 m, the figure the tile size check below uses.
    const MeshData ground = build_heightfield(noise_heights(41, 41, 7, 6.0f), {200, 12, 200}, {8, 8});
    const std::vector<MeshData> tiles = split_into_tiles(ground, 64.0f);
    ASSERT_EQ(tiles.size(), 16u) << "200 m in 64 m tiles is four across and four down";
    // One entry for each index, duplicates kept, so a triangle lost or drawn twice changes the
    // count. Positions are compared exactly, which holds only if tiles copy vertices unaltered.
    auto corners = [](const MeshData& m) {
        std::multiset<std::tuple<float, float, float>> out;
        for (const uint32_t i : m.indices)
            out.insert({m.vertices[i].position.x, m.vertices[i].position.y, m.vertices[i].position.z});
        return out;
    };
    std::multiset<std::tuple<float, float, float>> joined;
    for (const MeshData& tile : tiles) {
        expect_sound(tile);
        glm::vec2 low(1e9f), high(-1e9f);
        for (const Vertex& v : tile.vertices) {
            low = glm::min(low, glm::vec2(v.position.x, v.position.z));
            high = glm::max(high, glm::vec2(v.position.x, v.position.z));
        }
        // A triangle belongs to one tile even when it crosses the border, so a tile may overhang
        // by one 5 m cell on each side: 64 + 10 = 74 m at most.
        EXPECT_LE(high.x - low.x, 64.0f + 2 * 5.0f);
        EXPECT_LE(high.y - low.y, 64.0f + 2 * 5.0f);
        joined.merge(corners(tile));
    }
    EXPECT_EQ(joined, corners(ground));

    // A mesh smaller than one tile must come back as a single piece with its index order
    // untouched.
    const MeshData box = build_box({4, 4, 4}, {1, 1});
    const std::vector<MeshData> whole = split_into_tiles(box, 64.0f);
    ASSERT_EQ(whole.size(), 1u);
    EXPECT_EQ(whole[0].indices, box.indices);
}

TEST(MeshBuilders, ShippedModelsAreWoundOutwardAndSitOnTheVehicle) {
    engine::AssetRegistry assets;
    std::vector<std::string> errors;
    // The failure message is evaluated only when the load fails, so the error list may be empty on
    // success.
    ASSERT_TRUE(assets.load(OFFROAD_CONTENT_DIR "/assets.json", errors)) << errors.at(0);
    int models = 0;
    for (int v = 0; v < 3; ++v)
        for (const char* part : {"Body", "Trim", "Glass", "Lamps", "TailLamps", "Tyre", "Rim"}) {
            const auto* mesh = assets.find<engine::Mesh>("Vehicle" + std::to_string(v) + part);
            ASSERT_TRUE(mesh) << v << part;
            ASSERT_EQ(mesh->primitive, engine::MeshPrimitive::model);
            SCOPED_TRACE(mesh->name);
            const MeshData data = build_mesh(*mesh);
            expect_sound(data);
            // Closed solids wound outward enclose a positive volume; an inside-out part would be
            // culled away and vanish.
            double volume = 0.0;
            // Each triangle forms a tetrahedron with the origin, of signed volume a · (b × c) / 6;
            // corners at 1 on X, Y and Z give 1/6. Faces turned away from the origin add and those
            // turned towards it subtract, so the sum over a closed mesh is its volume wherever it
            // lies.
            for (size_t k = 0; k + 2 < data.indices.size(); k += 3) {
                const glm::vec3 a = data.vertices[data.indices[k]].position;
                const glm::vec3 b = data.vertices[data.indices[k + 1]].position;
                const glm::vec3 c = data.vertices[data.indices[k + 2]].position;
                volume += glm::dot(a, glm::cross(b, c)) / 6.0;
            }
            EXPECT_GT(volume, 1e-4);
            // Within the collider's footprint and a little beyond: the look never strays from the body.
            const auto [low, high] = bounds(data);
            EXPECT_GT(low.x, -1.4f);
            EXPECT_LT(high.x, 1.4f);
            EXPECT_GT(low.z, -2.8f);
            EXPECT_LT(high.z, 2.8f);
            ++models;
        }
    // Three vehicles of seven parts each.
    EXPECT_EQ(models, 21);
}
