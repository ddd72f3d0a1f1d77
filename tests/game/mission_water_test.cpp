// Every mission level's pool: the ground dips into a basin under its surface and rises to a
// bank around it, the surface lies on the trigger's top, and what the water means for the level
// stays on that trigger alone (the drawn surface the wheels wade in touches nothing).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/terrain_height.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "mission_world.h"
#include "vehicle/vehicle_route.h"
#include "vehicle/water_body.h"

using mission_test::MissionWorld;
using mission_test::ModeNames;

namespace {

/// Metres past the road's edge that its bed of ground reaches: every 5 m ground cell the road
/// crosses is laid at the road's height, so a cell's diagonal beyond the edge (and the half metre
/// the bed counts as under the road, and the 3 m its bank takes to rise) the ground follows the
/// road, not the land or the pool.
constexpr float road_bed_reach = 0.5f + 5.0f * 1.4142136f + 3.0f;

/// Metres from a point on the ground to the route's centre line.
float from_route(const vehicle::VehicleRoute& route, glm::vec2 p) {
    float best = 1e9f;
    for (int i = 0; i + 1 < route.points.size(); ++i) {
        const glm::vec2 a(route.points[i].x, route.points[i].z), b(route.points[i + 1].x, route.points[i + 1].z);
        const float t = std::clamp(glm::dot(p - a, b - a) / std::max(glm::dot(b - a, b - a), 1e-6f), 0.0f, 1.0f);
        best = std::min(best, glm::distance(p, a + (b - a) * t));
    }
    return best;
}

template <class Controller> class MissionWaterTest : public ::testing::Test {};
TYPED_TEST_SUITE(MissionWaterTest, mission_test::AllControllers);

TYPED_TEST(MissionWaterTest, ThePoolLiesInABasinWhoseShoreRisesOverItsSurface) {
    MissionWorld m;
    m.load_with_every_level(ModeNames<TypeParam>::scene);
    auto& ctl = m.first<TypeParam>();
    for (int l = 0; l < ctl.all_levles.size(); ++l) {
        SCOPED_TRACE(l);
        engine::GameObject& root = *ctl.all_levles[l];
        engine::GameObject* water = root.find_child("Water");
        engine::GameObject* surface = root.find_child("WaterSurface");
        engine::GameObject* terrain = root.find_child("Terrain");
        ASSERT_TRUE(water && surface && terrain);
        const auto& route = root.require_component<vehicle::VehicleRoute>();
        const auto& ground = terrain->require_component<engine::Collider>();

        // The level's rule lives on the trigger; the surface beside it is no contact at all.
        EXPECT_EQ(water->tag, "Water");
        ASSERT_NE(water->get_component<engine::Collider>(), nullptr);
        EXPECT_TRUE(water->get_component<engine::Collider>()->is_trigger);
        EXPECT_EQ(surface->tag, "Untagged");
        EXPECT_EQ(surface->get_component<engine::Collider>(), nullptr);
        const auto* look = surface->require_component<engine::MeshRenderer>().material.get();
        ASSERT_TRUE(look);
        EXPECT_TRUE(look->shader == engine::ShaderKind::water || look->shader == engine::ShaderKind::ice);

        // The surface lies on the trigger's top, over the same footprint.
        const glm::vec3 box = water->transform().local_scale;
        const float top = surface->transform().position().y;
        EXPECT_NEAR(water->transform().position().y + box.y / 2, top, 0.01f);
        EXPECT_LT(glm::distance(water->transform().position() + glm::vec3(0, box.y / 2, 0),
                                surface->transform().position()),
                  0.01f);
        const auto& body = surface->require_component<vehicle::WaterBody>();
        EXPECT_GE(body.size.x, box.x);
        EXPECT_GE(body.size.y, box.z);

        // Under the trigger (all but its corners' last tenths) the ground lies below the surface,
        // a metre or so down in the middle: a vehicle in it stands in water, never on a slab.
        float highest = -1e9f, deepest = 1e9f;
        for (float u = -0.42f; u <= 0.421f; u += 0.06f)
            for (float v = -0.42f; v <= 0.421f; v += 0.06f) {
                float h = 0.0f;
                ASSERT_TRUE(engine::terrain_height(
                    ground, surface->transform().transform_point({u * box.x, 0, v * box.z}), h));
                highest = std::max(highest, h - top);
                deepest = std::min(deepest, h - top);
            }
        EXPECT_LT(highest, -0.03f) << "dry ground inside the trigger";
        EXPECT_LT(deepest, -0.8f) << "a shallow film, not a basin";

        // Six metres out from the trigger the bank stands over the surface all round, so the
        // water ends at a shore of its own and does not spill (the road's side aside, where the
        // road's bed of ground takes over).
        int ring = 0;
        for (int k = 0; k < 64; ++k) {
            const float a = 6.2831853f * static_cast<float>(k) / 64.0f;
            const glm::vec2 dir(std::cos(a), std::sin(a));
            const float reach = std::min((box.x / 2 + 6) / std::max(std::abs(dir.x), 1e-6f),
                                         (box.z / 2 + 6) / std::max(std::abs(dir.y), 1e-6f));
            const glm::vec3 p = surface->transform().transform_point({dir.x * reach, 0, dir.y * reach});
            if (from_route(route, {p.x, p.z}) < route.road_width / 2 + road_bed_reach) continue;
            float h = 0.0f;
            ASSERT_TRUE(engine::terrain_height(ground, p, h));
            EXPECT_GT(h, top) << "the water spills at " << p.x << ", " << p.z;
            ++ring;
        }
        EXPECT_GE(ring, 8) << "a good part of the shore lies away from the road";
    }
}

} // namespace
