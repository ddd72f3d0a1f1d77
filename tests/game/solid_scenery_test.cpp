// Everything that looks solid is solid, everywhere a vehicle can reach: the whole ground inside a
// place's rim is reachable, so every tree, trunk, boulder, lamp post and plank carries a collider
// wherever it stands, the far ones as well as those beside the road. Only what a vehicle drives
// through in life is drawn alone (ferns, dry bushes, scree, the flat tracks on the ground and the
// water), and the guard-rail posts, which stand behind their rail out of a vehicle's reach.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/physics/collider.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "mission_world.h"

using mission_test::MissionWorld;

namespace {

/// The soft plants and loose stones of the missions' scenery, and the posts behind the rails.
const std::set<std::string> drawn_only = {"SceneryFern", "SceneryDryBush", "SceneryScree", "SceneryRailPost"};

/// Whether `o` or a parent of it below `top` is solid.
bool solid_within(const engine::GameObject& o, const engine::GameObject& top) {
    for (const engine::GameObject* p = &o; p && p != &top; p = p->parent())
        if (const auto* c = p->get_component<engine::Collider>(); c && !c->is_trigger) return true;
    return false;
}

TEST(SolidScenery, EveryMissionTreeBoulderAndPostIsSolidWhereverItStands) {
    for (const char* scene : {"junglemode", "SnowMode", "DesertScene", "MountainScene"}) {
        SCOPED_TRACE(scene);
        MissionWorld m;
        m.load_with_every_level(scene);
        int solid = 0;
        for (int l = 0; l < 10; ++l) {
            engine::GameObject& root = m.at("Levels/Level" + std::to_string(l));
            for (const char* group : {"Scenery", "Roadside"}) {
                engine::GameObject* g = root.find_child(group);
                if (!g) continue;
                for (const auto& item : g->children()) {
                    const auto* drawn = item->get_component<engine::MeshRenderer>();
                    ASSERT_TRUE(drawn && drawn->mesh) << item->path();
                    if (drawn_only.count(drawn->mesh->name)) continue;
                    EXPECT_TRUE(solid_within(*item, *g))
                        << item->path() << " (" << drawn->mesh->name << ") is drawn only";
                    ++solid;
                }
            }
        }
        EXPECT_GT(solid, 1000);
    }
}

TEST(SolidScenery, EveryThingFreeDriveDrawsOffTheTracksIsSolid) {
    MissionWorld m;
    m.load("FreeMode");
    const engine::GameObject& world = m.at("World"); // the valley: its ground and all that stands on it
    int checked = 0;
    auto walk = [&](auto& self, const engine::GameObject& o) -> void {
        if (o.name == "Tracks" || o.name == "Lake") return; // flat on the ground, and water
        if (o.get_component<engine::MeshRenderer>()) {
            EXPECT_TRUE(solid_within(o, world)) << o.path() << " is drawn only";
            ++checked;
        }
        for (const auto& c : o.children()) self(self, *c);
    };
    for (const auto& c : world.children()) walk(walk, *c);
    EXPECT_GT(checked, 100);
}

} // namespace
