// The ground of every mission level: the drawn terrain and the ground the wheels roll on come
// from one list of samples, the road lies on that ground along the route, the spawn point stands
// on the road facing along it, walls enclose the world, and the roadside stone rests on the ground.
// Whether a wheel is on the road comes from a grid of the route's stretches: on every level it
// answers as trying every stretch does, on the road's edges too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "mission_world.h"
#include "vehicle/road_grid.h"
#include "vehicle/vehicle_route.h"

using mission_test::MissionWorld;
using mission_test::ModeNames;

namespace {

/// The ground's height at a world point, blended from the four samples around it, in metres.
float ground_at(const engine::GameObject& terrain, glm::vec2 world) {
    const auto& ground = *terrain.get_component<engine::Collider>();
    const glm::vec3 origin = terrain.transform().position();
    const int columns = ground.heightfield_columns;
    const int rows = ground.heights.size() / columns;
    const float c = std::clamp(((world.x - origin.x) / ground.size.x + 0.5f) * float(columns - 1), 0.0f,
                               float(columns - 1) - 1e-3f);
    const float r =
        std::clamp(((world.y - origin.z) / ground.size.z + 0.5f) * float(rows - 1), 0.0f, float(rows - 1) - 1e-3f);
    const int c0 = int(c), r0 = int(r);
    auto h = [&](int rr, int cc) { return ground.heights[static_cast<long long>(rr) * columns + cc]; };
    const float fc = c - float(c0), fr = r - float(r0);
    const float top = (1 - fc) * h(r0, c0) + fc * h(r0, c0 + 1);
    const float bottom = (1 - fc) * h(r0 + 1, c0) + fc * h(r0 + 1, c0 + 1);
    return origin.y + ((1 - fr) * top + fr * bottom) * ground.size.y;
}

template <class Controller> class MissionTerrainTest : public ::testing::Test {};
TYPED_TEST_SUITE(MissionTerrainTest, mission_test::AllControllers);

TYPED_TEST(MissionTerrainTest, PictureAndWheelsShareTheGroundAndTheRoadLiesOnItFromTheSpawn) {
    MissionWorld m;
    m.load_with_every_level(ModeNames<TypeParam>::scene);
    auto& ctl = m.first<TypeParam>();
    ASSERT_EQ(ctl.all_levles.size(), 10);
    for (int l = 0; l < 10; ++l) {
        SCOPED_TRACE(l);
        engine::GameObject& root = *ctl.all_levles[l];
        const auto* route = root.get_component<vehicle::VehicleRoute>();
        engine::GameObject* terrain = root.find_child("Terrain");
        engine::GameObject* road = root.find_child("RoadSurface");
        ASSERT_TRUE(route && terrain && road);
        ASSERT_GE(route->points.size(), 10u);

        const auto* drawn = terrain->get_component<engine::MeshRenderer>()->mesh.get();
        const auto* ground = terrain->get_component<engine::Collider>();
        ASSERT_TRUE(drawn && ground);
        EXPECT_EQ(drawn->primitive, engine::MeshPrimitive::terrain);
        EXPECT_EQ(ground->shape, engine::ColliderShape::heightfield);
        EXPECT_EQ(drawn->heights.items(), ground->heights.items());
        EXPECT_EQ(drawn->heightfield_columns, ground->heightfield_columns);
        EXPECT_EQ(drawn->size, ground->size);
        ASSERT_GE(ground->heightfield_columns, 2);
        const auto [low, high] = std::minmax_element(ground->heights.begin(), ground->heights.end());
        EXPECT_GT((*high - *low) * ground->size.y, 15.0f) << "hills, not a plain";

        const auto* ribbon = road->get_component<engine::MeshRenderer>()->mesh.get();
        ASSERT_TRUE(ribbon);
        EXPECT_EQ(ribbon->primitive, engine::MeshPrimitive::road);
        float climb = 0.0f;
        for (const glm::vec3& p : route->points) {
            climb = std::max(climb, p.y - route->points[0].y);
            // Within a quarter metre: where the road's grade changes sharply the ground's 5 m cells
            // sink a little under it rather than stand through its edges.
            EXPECT_NEAR(ground_at(*terrain, {p.x, p.z}), p.y, 0.25f)
                << "the ground carries the road at " << p.x << ", " << p.z;
            const bool drawn_there =
                std::any_of(ribbon->waypoints.begin(), ribbon->waypoints.end(), [&](const glm::vec3& w) {
                    return std::abs(w.x - p.x) < 0.02f && std::abs(w.z - p.z) < 0.02f && w.y > p.y &&
                           w.y < p.y + 0.25f;
                });
            EXPECT_TRUE(drawn_there) << "the road is drawn just over the route at " << p.x << ", " << p.z;
        }
        EXPECT_GT(climb, 1.0f) << "the route climbs";

        // The spawn point stands on the road's start, facing along it.
        const engine::Transform& spawn = ctl.playerspawnpos[l]->transform();
        const glm::vec3 a = route->points[0], b = route->points[1];
        EXPECT_LT(glm::length(glm::vec2(spawn.position().x - a.x, spawn.position().z - a.z)), 0.05f);
        EXPECT_NEAR(spawn.position().y, a.y + 1.2f, 0.05f);
        const glm::vec3 along = glm::normalize(glm::vec3(b.x - a.x, 0, b.z - a.z));
        EXPECT_GT(glm::dot(glm::normalize(glm::vec3(spawn.forward().x, 0, spawn.forward().z)), along), 0.999f);

        // Walls on every side, well clear of the route and inside the ground.
        float west = 0, east = 0, south = 0, north = 0;
        for (const char* name : {"EdgeWest", "EdgeEast", "EdgeSouth", "EdgeNorth"}) {
            engine::GameObject* wall = root.find_child(name);
            ASSERT_TRUE(wall) << name;
            const auto* c = wall->get_component<engine::Collider>();
            ASSERT_TRUE(c && !c->is_trigger) << name;
            EXPECT_GT(c->size.y, 60.0f) << name;
            const glm::vec3 at = wall->transform().position();
            (name[4] == 'W'   ? west
             : name[4] == 'E' ? east
             : name[4] == 'S' ? south
                              : north) = name[4] == 'W' || name[4] == 'E' ? at.x : at.z;
        }
        const glm::vec3 origin = terrain->transform().position();
        EXPECT_GT(west, origin.x - ground->size.x / 2);
        EXPECT_LT(east, origin.x + ground->size.x / 2);
        for (const glm::vec3& p : route->points) {
            EXPECT_GT(p.x - west, 20.0f);
            EXPECT_GT(east - p.x, 20.0f);
            EXPECT_GT(p.z - south, 20.0f);
            EXPECT_GT(north - p.z, 20.0f);
        }

        // The stone of a roadside level lies on its slope, not in the sky.
        if (engine::GameObject* stone = root.find_child("Stone")) {
            const glm::vec3 s = stone->transform().position();
            const float radius = stone->transform().local_scale.x / 2;
            EXPECT_NEAR(s.y - radius, ground_at(*terrain, {s.x, s.z}), 0.2f) << "the stone rests on the ground";
        }
    }
}

TYPED_TEST(MissionTerrainTest, OnTheRoadAnswersAsTryingEveryStretchDoes) {
    MissionWorld m;
    m.load(ModeNames<TypeParam>::scene);
    auto& ctl = m.first<TypeParam>();
    for (int l = 0; l < ctl.all_levles.size(); ++l) {
        SCOPED_TRACE(l);
        auto* route = ctl.all_levles[l]->template get_component<vehicle::VehicleRoute>();
        ASSERT_NE(route, nullptr);
        int checked = 0, on = 0;
        const auto agree = [&](glm::vec3 p) {
            const bool everywhere =
                vehicle::RoadGrid::on_road_everywhere(route->points.items(), route->road_width, p);
            on += everywhere;
            ++checked;
            if (route->on_road(p) == everywhere) return true;
            ADD_FAILURE() << "at " << p.x << ", " << p.z << " every stretch says " << everywhere;
            return false;
        };
        // Across the whole level, beyond the road's ends.
        glm::vec2 low(1e9f), high(-1e9f);
        for (const glm::vec3& p : route->points) {
            low = glm::min(low, glm::vec2(p.x, p.z));
            high = glm::max(high, glm::vec2(p.x, p.z));
        }
        bool same = true;
        for (float x = low.x - 20; x <= high.x + 20 && same; x += 2.3f)
            for (float z = low.y - 20; z <= high.y + 20 && same; z += 2.3f) same = agree({x, 3, z});
        // Along every stretch and round every point, just inside and just outside the edges.
        const float half = route->road_width * 0.5f;
        for (int i = 0; i + 1 < route->points.size() && same; ++i) {
            const glm::vec3 a = route->points[i], b = route->points[i + 1];
            const glm::vec3 side = glm::normalize(glm::cross(glm::vec3(0, 1, 0), b - a));
            for (float t = -0.05f; t <= 1.05f && same; t += 0.01f)
                for (float k : {-1.001f, -1.0f, -0.999f, 0.0f, 0.999f, 1.0f, 1.0f + 1e-6f, 1.001f})
                    same = agree(a + (b - a) * t + side * (half * k));
            for (int d = 0; d < 36 && same; ++d) {
                const float angle = glm::radians(10.0f * float(d));
                for (float k : {0.9999f, 1.0f, 1.0001f})
                    same = agree(a + glm::vec3(std::cos(angle), 0, std::sin(angle)) * (half * k));
            }
        }
        EXPECT_GT(on, 1000) << "of " << checked;
        EXPECT_LT(on, checked) << "and some off it";

        // A changed route is answered anew: the road narrowed, then moved aside.
        const glm::vec3 first = route->points[0];
        const glm::vec3 aside =
            first + glm::normalize(glm::cross(glm::vec3(0, 1, 0), route->points[1] - first)) * (half * 0.9f);
        EXPECT_TRUE(route->on_road(aside));
        route->road_width *= 0.5f;
        EXPECT_FALSE(route->on_road(aside));
        for (glm::vec3& p : route->points) p.x += 1000.0f;
        EXPECT_FALSE(route->on_road(first));
        EXPECT_TRUE(route->on_road(first + glm::vec3(1000, 0, 0)));
        if (l > 0) continue;
        // Points that are not numbers are on no road, as with every stretch tried.
        EXPECT_FALSE(route->on_road({NAN, 0, first.z}));
        route->points.items().clear();
        EXPECT_FALSE(route->on_road(first)) << "no line, no road";
    }
}

} // namespace
