// The people by the road are modelled figures from the scenery's models, each with its coarse
// stand-in and within a triangle budget: the crowd near the end of each roadside level and the driver beside the
// jungle's and the snow's first road. Their triggers stay as they were: the crowd's one box
// reveals its three people, who stand in it with no collider of their own.
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/collider.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "level/audiancecreater.h"
#include "mission_world.h"

using mission_test::MissionWorld;

namespace {

/// Triangles a figure may cost near; its stand-in must cost fewer. A crowd of three a level
/// stays under a tree's worth.
constexpr size_t figure_budget = 160;

/// Checks that `o` draws the scenery model `mesh`, loaded with both of its parts.
void expect_figure(const engine::GameObject& o, const std::string& mesh) {
    SCOPED_TRACE(o.path());
    const auto* drawn = o.get_component<engine::MeshRenderer>();
    ASSERT_TRUE(drawn && drawn->mesh && drawn->material);
    EXPECT_EQ(drawn->mesh->name, mesh);
    EXPECT_EQ(drawn->material->name, "Scenery") << "painted from the scenery's palette";
    const size_t near = drawn->mesh->geometry.indices.size() / 3;
    const size_t far = drawn->mesh->far_geometry.indices.size() / 3;
    EXPECT_GT(far, 0u) << "a coarse stand-in is loaded";
    EXPECT_LT(far, near);
    EXPECT_LE(near, figure_budget);
    EXPECT_EQ(o.get_component<engine::Collider>(), nullptr) << "nothing to drive into";
}

/// Loading a mode with all its levels costs about 4 s under the sanitizers, which check the same
/// code on one mode as on four: there the jungle alone (driver and crowds), the release build all.
#if defined(__SANITIZE_ADDRESS__)
#define OFFROAD_PEOPLE_SLICE 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OFFROAD_PEOPLE_SLICE 1
#endif
#endif
#ifdef OFFROAD_PEOPLE_SLICE
const char* const scenes[] = {"junglemode"};
#else
const char* const scenes[] = {"junglemode", "SnowMode", "DesertScene", "MountainScene"};
#endif

TEST(RoadsidePeople, EveryCrowdAndTheDriverAreModelledFigures) {
    for (const char* scene : scenes) {
        SCOPED_TRACE(scene);
        MissionWorld m;
        m.load_with_every_level(scene);
        const bool driver = std::string(scene) == "junglemode" || std::string(scene) == "SnowMode";
        if (driver) expect_figure(m.at("Props/JeepMan"), "SceneryJeepMan");
        // The crowds stand on the roadside levels, the second, fifth and eighth.
        for (int l : {1, 4, 7}) {
            engine::GameObject& crowd = m.at("Levels/Level" + std::to_string(l) + "/Crowd");
            const auto* trigger = crowd.get_component<engine::Collider>();
            ASSERT_TRUE(trigger && trigger->is_trigger) << "the crowd's box still reveals it";
            const auto& reveal = crowd.require_component<level::audiancecreater>();
            ASSERT_EQ(reveal.people.size(), 3u);
            for (int i = 0; i < 3; ++i) {
                EXPECT_EQ(reveal.people[i].get(), crowd.find_child("Person" + std::to_string(i)));
                expect_figure(*reveal.people[i], "SceneryPerson" + std::to_string(i));
            }
        }
    }
}

} // namespace
