// The hills under each jungle level: the drawn terrain and the ground the wheels roll on come
// from one list of samples, the route runs on flat ground between the hills, and the drawn road
// follows the route.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "level/controller_script.h"
#include "mission_world.h"
#include "vehicle/vehicle_route.h"

using mission_test::MissionWorld;

namespace {

/// The highest of the four samples around a point of the terrain's own space, in metres.
float height_near(const engine::Collider& ground, glm::vec2 at) {
    // Samples are stored row by row in one flat list, so the row count follows from the total
    // divided by the columns. A column count of zero would divide by zero here.
    const int columns = ground.heightfield_columns;
    const int rows = ground.heights.size() / columns;
    // The point's space is centred on the terrain, so -size/2 maps to column 0 and +size/2 to the
    // last one. With 5 columns over 100 m, x = 10 gives (0.1 + 0.5) * 4 = 2.4, so columns 2 and 3
    // are read.
    const float c = (at.x / ground.size.x + 0.5f) * static_cast<float>(columns - 1);
    const float r = (at.y / ground.size.z + 0.5f) * static_cast<float>(rows - 1);
    float top = 0.0f;
    for (int dr = 0; dr < 2; ++dr)
        for (int dc = 0; dc < 2; ++dc) {
            // On the far edge floor(c) + 1 equals the column count, which would read the start of
            // the next row; the clamp repeats the last column instead, and likewise for rows.
            const int cc = std::clamp(static_cast<int>(std::floor(c)) + dc, 0, columns - 1);
            const int rr = std::clamp(static_cast<int>(std::floor(r)) + dr, 0, rows - 1);
            top = std::max(top, ground.heights[static_cast<long long>(rr) * columns + cc]);
        }
    return top * ground.size.y;
}

} // namespace

TEST(JungleTerrain, PictureAndWheelsShareTheHillsAndTheRouteRunsFlatAlongTheRoad) {
    MissionWorld m;
    m.load("junglemode");
    auto& ctl = m.first<level::Controller_Script>();
    ASSERT_EQ(ctl.all_levles.size(), 10);
    for (int l = 0; l < 10; ++l) {
        SCOPED_TRACE(l);
        engine::GameObject& root = *ctl.all_levles[l];
        const auto* route = root.get_component<vehicle::VehicleRoute>();
        engine::GameObject* terrain = root.find_child("Terrain");
        engine::GameObject* road = root.find_child("RoadSurface");
        ASSERT_TRUE(route && terrain && road);

        const auto* drawn = terrain->get_component<engine::MeshRenderer>()->mesh.get();
        const auto* ground = terrain->get_component<engine::Collider>();
        ASSERT_TRUE(drawn && ground);
        EXPECT_EQ(drawn->primitive, engine::MeshPrimitive::terrain);
        EXPECT_EQ(ground->shape, engine::ColliderShape::heightfield);
        EXPECT_EQ(drawn->heights.items(), ground->heights.items());
        EXPECT_EQ(drawn->heightfield_columns, ground->heightfield_columns);
        EXPECT_EQ(drawn->size, ground->size);
        // height_near() divides by the column count and spreads the samples over columns - 1 gaps,
        // so it needs at least two.
        ASSERT_GE(ground->heightfield_columns, 2);

        const glm::vec3 origin = terrain->transform().position();
        const float highest =
            *std::max_element(ground->heights.begin(), ground->heights.end()) * ground->size.y;
        EXPECT_GT(highest, 5.0f) << "hills, not a plain";
        const auto* ribbon = road->get_component<engine::MeshRenderer>()->mesh.get();
        ASSERT_TRUE(ribbon);
        EXPECT_EQ(ribbon->primitive, engine::MeshPrimitive::road);
        for (const glm::vec3& p : route->points) {
            // Route points are in world space, so the terrain's position is taken off first;
            // turning or scaling of the terrain is not undone. Testing the highest surrounding
            // sample keeps the ground between the samples low as well.
            EXPECT_LT(height_near(*ground, {p.x - origin.x, p.z - origin.z}), 0.05f) << p.x << ", " << p.z;
            // Each route point needs a road waypoint within 2 cm on both horizontal axes and no
            // lower than the point. The road may have further waypoints of its own.
            const bool drawn_there =
                std::any_of(ribbon->waypoints.begin(), ribbon->waypoints.end(), [&](const glm::vec3& w) {
                    return std::abs(w.x - p.x) < 0.02f && std::abs(w.z - p.z) < 0.02f && w.y >= p.y;
                });
            EXPECT_TRUE(drawn_there) << "the road is drawn over the route at " << p.x << ", " << p.z;
        }
    }
}
