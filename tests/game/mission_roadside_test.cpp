// What lies on and beside the road of every mission level: the obstacles are models whose box
// colliders are exactly their bounds, the logs lie across the road as bumps a player sees and
// every vehicle of the shop drives over without its body touching, fallen logs beside it are solid
// where they are drawn, nothing of the scenery reaches over the drivable road, and the finish line
// lies just over the road where the goal stands.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/terrain_height.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "mission_world.h"

using mission_test::MissionWorld;
using mission_test::ModeNames;

namespace {

/// The drawn road's nearest point to a ground point: its distance across, and the road's height there.
struct RoadPoint {
    /// Metres from the road's centre line, on the ground.
    float across = std::numeric_limits<float>::infinity();
    /// The road surface's height at the nearest point of its centre line.
    float height = 0.0f;
};

/// Where the road's centre line passes nearest to `at` (x, z), from the road mesh's waypoints.
RoadPoint nearest_on_road(const engine::Mesh& road, glm::vec2 at) {
    RoadPoint best;
    const auto& w = road.waypoints;
    for (int k = 0; k + 1 < w.size(); ++k) {
        const glm::vec2 a{w[k].x, w[k].z}, b{w[k + 1].x, w[k + 1].z};
        const glm::vec2 ab = b - a;
        const float t = std::clamp(glm::dot(at - a, ab) / std::max(glm::dot(ab, ab), 1e-6f), 0.0f, 1.0f);
        const float d = glm::length(at - (a + t * ab));
        if (d < best.across) best = {d, w[k].y + t * (w[k + 1].y - w[k].y)};
    }
    return best;
}

/// The height of the lowest body of the shop's vehicles over the ground, each standing settled on
/// its springs at the jungle's first spawn on the real physics: what a bump must stay under.
float lowest_body_clearance() {
    static const float lowest = [] {
        float least = std::numeric_limits<float>::infinity();
        for (int car = 0; car < 3; ++car) {
            MissionWorld m(/*real_physics=*/true);
            auto& ctl = mission_test::start_level<level::Controller_Script>(m, 0, car);
            m.seconds(3);
            const engine::GameObject& body = *ctl.playercar;
            const auto& box = body.template require_component<engine::Collider>();
            const auto& terrain = m.at("Levels/Level0/Terrain").template require_component<engine::Collider>();
            const glm::vec3 at = body.transform().position();
            float ground = 0.0f;
            EXPECT_TRUE(engine::terrain_height(terrain, at, ground));
            EXPECT_GT(body.transform().up().y, 0.999f) << "level, so its box's bottom is flat";
            least = std::min(least, at.y + box.center.y - box.size.y / 2 - ground);
        }
        return least;
    }();
    return lowest;
}

template <class Controller> class MissionRoadsideTest : public ::testing::Test {
  protected:
    void SetUp() override {
        m.load_with_every_level(ModeNames<Controller>::scene);
        ctl = &m.first<Controller>();
        ASSERT_EQ(ctl->all_levles.size(), 10);
    }
    /// The level's drawn road.
    const engine::Mesh& road(int level) {
        engine::GameObject* surface = ctl->all_levles[level]->find_child("RoadSurface");
        EXPECT_TRUE(surface);
        return *surface->template get_component<engine::MeshRenderer>()->mesh;
    }

    MissionWorld m;
    Controller* ctl = nullptr;
};
TYPED_TEST_SUITE(MissionRoadsideTest, mission_test::AllControllers);

TYPED_TEST(MissionRoadsideTest, ObstaclesAreModelsThatFillTheirUnitBoxColliders) {
    int obstacles = 0;
    for (int l = 0; l < 10; ++l) {
        for (const auto& child : this->ctl->all_levles[l]->children()) {
            const std::string& name = child->name;
            if (name.rfind("Rock", 0) != 0 && name.rfind("Log", 0) != 0) continue;
            SCOPED_TRACE(child->path());
            ++obstacles;
            const auto* drawn = child->template get_component<engine::MeshRenderer>();
            const auto* hit = child->template get_component<engine::Collider>();
            ASSERT_TRUE(drawn && drawn->mesh && hit);
            EXPECT_EQ(drawn->mesh->primitive, engine::MeshPrimitive::model);
            const auto& corners = drawn->mesh->geometry.positions;
            ASSERT_GE(drawn->mesh->geometry.indices.size(), 3u * 60) << "a modelled shape, not a box";
            glm::vec3 lo{std::numeric_limits<float>::infinity()}, hi = -lo;
            for (const glm::vec3& p : corners) {
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
            }
            // The collider is the unit box the object's scale stretches; the model fills that box.
            EXPECT_EQ(hit->shape, engine::ColliderShape::box);
            EXPECT_FALSE(hit->is_trigger);
            EXPECT_EQ(hit->center, glm::vec3(0.0f));
            EXPECT_EQ(hit->size, glm::vec3(1.0f));
            for (int k = 0; k < 3; ++k) {
                EXPECT_NEAR(lo[k], -0.5f, 2e-3f) << "axis " << k;
                EXPECT_NEAR(hi[k], 0.5f, 2e-3f) << "axis " << k;
            }
        }
    }
    EXPECT_GE(obstacles, 20);
}

/// The model's extent along each of its own axes.
glm::vec3 model_size(const engine::Mesh& model) {
    glm::vec3 lo{std::numeric_limits<float>::infinity()}, hi = -lo;
    for (const glm::vec3& p : model.geometry.positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return hi - lo;
}

// A log as high as a body's underside stopped a slow vehicle dead, and held a fast one by its belly
// rocking on its springs until the time ran out (the buggy on snow level 6).
TYPED_TEST(MissionRoadsideTest, LogsLieAcrossTheRoadThickEnoughToSeeAndLowEnoughToDriveOver) {
    const float clearance = lowest_body_clearance();
    ASSERT_GT(clearance, 0.25f);
    for (int l = 0; l < 10; ++l) {
        const engine::Mesh& ribbon = this->road(l);
        const auto& terrain =
            this->ctl->all_levles[l]->find_child("Terrain")->template require_component<engine::Collider>();
        for (const auto& child : this->ctl->all_levles[l]->children()) {
            if (child->name.rfind("Log", 0) != 0) continue;
            SCOPED_TRACE(child->path());
            const glm::mat4 world = child->transform().local_to_world();
            const glm::vec3 top = glm::vec3(world * glm::vec4(0.0f, 0.5f, 0.0f, 1.0f));
            const float proud = top.y - nearest_on_road(ribbon, {top.x, top.z}).height;
            // From the chase camera a log any lower reads as a strip painted on the road.
            EXPECT_GT(proud, 0.1f);
            // Over the ground the wheels meet, along its whole top, it stays under four fifths of
            // every body's height: room for the springs to give as the wheels ride over it.
            for (float x : {-0.5f, 0.5f})
                for (float z = -0.5f; z <= 0.5f; z += 0.125f) {
                    const glm::vec3 edge = glm::vec3(world * glm::vec4(x, 0.5f, z, 1.0f));
                    float ground = 0.0f;
                    ASSERT_TRUE(engine::terrain_height(terrain, edge, ground));
                    EXPECT_LT(edge.y - ground, 0.8f * clearance) << "over the ground " << x << ", " << z;
                }
            EXPECT_GE(child->transform().local_scale.x, 0.5f) << "a trunk, not a pole";
            for (float end : {-0.5f, 0.5f}) {
                const glm::vec3 at = glm::vec3(world * glm::vec4(0.0f, 0.0f, end, 1.0f));
                const float across = nearest_on_road(ribbon, {at.x, at.z}).across;
                EXPECT_LT(across, ribbon.width / 2) << "each end on the road";
                EXPECT_GT(across, ribbon.width / 2 - 1.0f) << "from edge to edge, with no way round";
            }
        }
    }
}

TYPED_TEST(MissionRoadsideTest, FallenLogsBesideTheRoadAreSolidAlongTheirWholeLength) {
    int solid = 0;
    for (int l = 0; l < 10; ++l) {
        engine::GameObject* g = this->ctl->all_levles[l]->find_child("Scenery");
        if (!g) continue;
        for (const auto& item : g->children()) {
            const auto* drawn = item->template get_component<engine::MeshRenderer>();
            const auto* hit = item->template get_component<engine::Collider>();
            if (!hit || drawn->mesh->name != "SceneryFallenLog") continue;
            SCOPED_TRACE(item->path());
            ++solid;
            const glm::vec3 shown = model_size(*drawn->mesh);
            EXPECT_GT(hit->size.x, 0.95f * shown.x) << "its ends are as solid as its middle";
            EXPECT_GT(hit->size.z, 0.6f * shown.z);
            EXPECT_LT(hit->size.y, shown.y) << "the branch stub is not";
        }
    }
    if (ModeNames<TypeParam>::scene == std::string("junglemode")) {
        EXPECT_GT(solid, 0);
    }
}

TYPED_TEST(MissionRoadsideTest, NothingOfTheSceneryReachesOverTheRoad) {
    for (int l = 0; l < 10; ++l) {
        SCOPED_TRACE(l);
        const engine::Mesh& ribbon = this->road(l);
        for (const char* group : {"Scenery", "Roadside"}) {
            engine::GameObject* g = this->ctl->all_levles[l]->find_child(group);
            if (!g) continue;
            for (const auto& item : g->children()) {
                const engine::Mesh& model = *item->template get_component<engine::MeshRenderer>()->mesh;
                ASSERT_EQ(model.primitive, engine::MeshPrimitive::model) << item->path();
                float reach = 0.0f; // how far the drawn shape spreads round its object's origin
                for (const glm::vec3& p : model.geometry.positions)
                    reach = std::max(reach, glm::length(glm::vec2(p.x, p.z)));
                reach *= item->transform().local_scale.x;
                const glm::vec3 at = item->transform().position();
                const float across = nearest_on_road(ribbon, {at.x, at.z}).across;
                EXPECT_GT(across - reach, ribbon.width / 2) << item->path() << " reaches over the road";
                // Anything a vehicle can hit stands well off the road's edge.
                if (item->template get_component<engine::Collider>()) {
                    EXPECT_GT(across, ribbon.width / 2 + 2.4f) << item->path();
                }
            }
        }
    }
}

TYPED_TEST(MissionRoadsideTest, TheFinishLineLiesJustOverTheRoad) {
    for (int l = 0; l < 10; ++l) {
        SCOPED_TRACE(l);
        engine::GameObject* arch = this->ctl->all_levles[l]->find_child("GoalArch");
        ASSERT_TRUE(arch);
        engine::GameObject* line = arch->find_child("FinishLine");
        ASSERT_TRUE(line);
        const engine::Mesh& ribbon = this->road(l);
        float least = std::numeric_limits<float>::infinity(), most = -least;
        std::vector<engine::GameObject*> pieces;
        auto drawn = [&](auto& self, engine::GameObject& o) -> void {
            if (o.get_component<engine::MeshRenderer>()) pieces.push_back(&o);
            for (const auto& c : o.children()) self(self, *c);
        };
        drawn(drawn, *line);
        ASSERT_GT(pieces.size(), 2u);
        for (const engine::GameObject* piece : pieces) {
            // Each corner of the piece's top face, over the road beneath it.
            const glm::mat4 world = piece->transform().local_to_world();
            for (float x : {-0.5f, 0.5f})
                for (float z : {-0.5f, 0.5f}) {
                    const glm::vec3 top = glm::vec3(world * glm::vec4(x, 0.5f, z, 1.0f));
                    const RoadPoint under = nearest_on_road(ribbon, {top.x, top.z});
                    ASSERT_LT(under.across, ribbon.width / 2 + 0.05f) << piece->path() << " lies off the road";
                    least = std::min(least, top.y - under.height);
                    most = std::max(most, top.y - under.height);
                }
        }
        EXPECT_GT(least, 0.004f) << "the line is painted on the road, not under it";
        EXPECT_LT(most, 0.03f) << "and lies on it";
    }
}

} // namespace
