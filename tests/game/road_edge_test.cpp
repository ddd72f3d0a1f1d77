// Every road of every place meets its ground cleanly: along both edges of the drawn road (the
// mesh the renderer builds, not the scene's numbers) the drawn ground lies under the edge, never
// over it (which shows as a row of teeth where the ground's triangles cut into the road), and no
// deeper than the road's banks reach (which would show the edge hanging in the air).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <string_view>

#include "backends/sdl_gl/mesh_builder.h"
#include "backends/sdl_gl/road_builder.h"
#include "engine/core/transform.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "mission_world.h"

namespace {

/// A drawn terrain: its mesh as the renderer builds it, and where it stands.
struct Ground {
    sdl_gl::MeshData mesh;
    int columns = 0;
    int rows = 0;
    const engine::GameObject* object = nullptr;

    /// The drawn ground's world height under a world point, read from the mesh's own triangles.
    bool height(glm::vec3 world, float& out) const {
        const glm::vec3 local = object->transform().inverse_transform_point(world);
        const glm::vec3 first = mesh.vertices.front().position;
        const glm::vec3 last = mesh.vertices.back().position;
        const float u = (local.x - first.x) / (last.x - first.x) * float(columns - 1);
        const float v = (local.z - first.z) / (last.z - first.z) * float(rows - 1);
        if (!(u >= 0 && v >= 0 && u <= float(columns - 1) && v <= float(rows - 1))) return false;
        const int c = std::min(int(u), columns - 2), r = std::min(int(v), rows - 2);
        const float fu = u - float(c), fv = v - float(r);
        auto y = [&](int cc, int rr) {
            return mesh.vertices[size_t(rr) * size_t(columns) + size_t(cc)].position.y;
        };
        // Each cell is cut from its first corner to the opposite one, as the builder lays it.
        const float h = fv >= fu ? y(c, r) + (y(c + 1, r + 1) - y(c, r + 1)) * fu + (y(c, r + 1) - y(c, r)) * fv
                                 : y(c, r) + (y(c + 1, r) - y(c, r)) * fu + (y(c + 1, r + 1) - y(c + 1, r)) * fv;
        out = object->transform().transform_point({local.x, h, local.z}).y;
        return true;
    }
};

const engine::Mesh* mesh_of(const engine::GameObject& o, engine::MeshPrimitive primitive) {
    const auto* r = o.get_component<engine::MeshRenderer>();
    const engine::Mesh* m = r ? r->mesh.get() : nullptr;
    return m && m->primitive == primitive ? m : nullptr;
}

/// The terrain beside a road: the nearest one among its ancestors' children.
const engine::GameObject* terrain_for(const engine::GameObject& road) {
    for (const engine::GameObject* up = road.parent(); up; up = up->parent())
        for (const auto& child : up->children())
            if (mesh_of(*child, engine::MeshPrimitive::terrain)) return child.get();
    return nullptr;
}

void each_object(const engine::GameObject& o, const std::function<void(const engine::GameObject&)>& visit) {
    visit(o);
    for (const auto& child : o.children()) each_object(*child, visit);
}

/// Checks both edges of every road of the loaded scene whose name starts `roads_named`, every half
/// metre; returns the roads checked.
int check_road_edges(engine::World& world, std::string_view roads_named = "") {
    int roads = 0;
    for (const auto& root : world.active_scene().roots)
        each_object(*root, [&](const engine::GameObject& o) {
            const engine::Mesh* road = mesh_of(o, engine::MeshPrimitive::road);
            if (!road || !o.name.starts_with(roads_named)) return;
            SCOPED_TRACE(o.name);
            const engine::GameObject* terrain = terrain_for(o);
            ASSERT_TRUE(terrain);
            const engine::Mesh& land = *mesh_of(*terrain, engine::MeshPrimitive::terrain);
            Ground ground{sdl_gl::build_mesh(land, sdl_gl::MeshDetail::near), land.heightfield_columns,
                          int(land.heights.size()) / land.heightfield_columns, terrain};
            const sdl_gl::MeshData drawn = sdl_gl::build_mesh(*road, sdl_gl::MeshDetail::near);
            ASSERT_GE(drawn.vertices.size(), 8u);
            ++roads;
            float lowest = 1e9f, highest = -1e9f;
            // Each row across is bank, edge, edge, bank: the edges are its middle two.
            for (size_t row = 0; row + 4 < drawn.vertices.size(); row += 4)
                for (size_t edge : {size_t(1), size_t(2)}) {
                    const glm::vec3 a = o.transform().transform_point(drawn.vertices[row + edge].position);
                    const glm::vec3 b = o.transform().transform_point(drawn.vertices[row + 4 + edge].position);
                    const int steps = std::max(1, int(glm::distance(a, b) / 0.5f));
                    for (int k = 0; k <= steps; ++k) {
                        const glm::vec3 p = a + (b - a) * (float(k) / float(steps));
                        float under = 0.0f;
                        if (!ground.height(p, under)) continue;
                        lowest = std::min(lowest, p.y - under);
                        highest = std::max(highest, p.y - under);
                    }
                }
            // The ground stays under the
            // edge and within the banks' reach of it.
            EXPECT_GE(lowest, 0.0f) << "the ground cuts into the road's edge";
            EXPECT_LE(highest, sdl_gl::road_bank - 0.05f) << "the road's edge hangs over the ground";
        });
    return roads;
}

template <class Controller> class RoadEdgeTest : public ::testing::Test {};
TYPED_TEST_SUITE(RoadEdgeTest, mission_test::AllControllers);

TYPED_TEST(RoadEdgeTest, EveryLevelsRoadMeetsItsGroundAlongBothEdges) {
    mission_test::MissionWorld m;
    m.load_with_every_level(mission_test::ModeNames<TypeParam>::scene);
    EXPECT_EQ(check_road_edges(m.world()), 10);
}

// The spurs are left out: the hill track crosses the loop two metres over it, and no ground can
// carry both there.
TEST(RoadEdge, FreeDrivesLoopMeetsItsGroundAlongBothEdges) {
    mission_test::MissionWorld m;
    m.load("FreeMode");
    EXPECT_EQ(check_road_edges(m.world(), "Loop"), 1);
}

} // namespace
