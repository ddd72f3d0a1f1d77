// The Bullet physics behind rigid bodies and colliders: contacts, triggers, the kinematic switch,
// poses the game sets, shapes and repeatable runs. Ranges, not exact floats, except for repeats.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "backends/bullet/bullet_physics.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/asset_registry.h"
#include "recorder.h"

using contract::count_of;
using contract::Recorder;
using engine::Collider;
using engine::ColliderShape;
using engine::GameObject;
using engine::Rigidbody;

namespace {

// The null services with only the physics replaced, so the tests need no window, sound or files.
// The services own the physics object and pass it on to the world.
engine::Services bullet_services() {
    engine::Services s = engine::make_null_services();
    s.physics = std::make_unique<bullet::BulletPhysics>();
    return s;
}

/// A world on the real physics with a flat static floor whose top is at y = 0.
class PhysicsTest : public ::testing::Test {
  protected:
    // The event list is shared by the whole process. What an earlier test recorded would spoil the
    // counts here.
    PhysicsTest() {
        contract::events().clear();
        engine::Log::get().set_echo(false);
    }
    engine::World world{bullet_services()};
    GameObject& object(std::string name) { return world.create_object(std::move(name)); }
    void recorder(GameObject& o) { o.add_component<Recorder>(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.frame(1.0 / 60.0);
    }

    /// An object with a collider (and a rigid body when `mass` > 0), set up before it goes live.
    GameObject& thing(std::string name, glm::vec3 pos, std::function<void(Collider&)> shape, float mass = 0,
                      bool kinematic = false) {
        GameObject& o = object(std::move(name));
        // The shape, mass and pose below are set while the object is off. Switching it on at the
        // end lets the physics meet the finished object and not one with default values.
        o.set_active(false);
        o.transform().set_position(pos);
        // Without a Rigidbody the collider stands still, which is how the floors, gates and plates
        // here are made.
        if (mass > 0) {
            Rigidbody& rb = o.add_component<Rigidbody>();
            rb.mass = mass;
            rb.is_kinematic = kinematic;
        }
        Collider& c = o.add_component<Collider>();
        shape(c);
        recorder(o);
        o.set_active(true);
        return o;
    }
    static std::function<void(Collider&)> box(glm::vec3 size, bool trigger = false) {
        // Captures by value, because the function is called later, inside thing(), when the
        // arguments of this call are gone.
        return [=](Collider& c) {
            c.shape = ColliderShape::box;
            c.size = size;
            c.is_trigger = trigger;
        };
    }
    static std::function<void(Collider&)> ball(float radius) {
        return [=](Collider& c) {
            c.shape = ColliderShape::sphere;
            c.radius = radius;
        };
    }
    // The centre at -0.5 plus half the height of 1 puts the top at 0, so a ball of radius 0.5
    // comes to rest with its centre at 0.5.
    GameObject& floor() { return thing("Floor", {0, -0.5f, 0}, box({200, 1, 200})); }
    float y(GameObject& o) { return o.transform().position().y; }
};

TEST_F(PhysicsTest, DroppedBallRestsOnTheFloorAndTouchesItOnce) {
    floor();
    GameObject& b = thing("Ball", {0, 3, 0}, ball(0.5f), 10);
    frames(180);
    EXPECT_NEAR(y(b), 0.5f, 0.05f);
    // The ball lies on the floor for many steps, yet the contact is reported once to each side: it
    // tells of the touch beginning, not of its lasting.
    EXPECT_EQ(count_of("Ball:Recorder:collision:Floor"), 1);
    EXPECT_EQ(count_of("Floor:Recorder:collision:Ball"), 1);
    EXPECT_NEAR(b.get_component<Rigidbody>()->velocity.y, 0.0f, 0.05f);
}

TEST_F(PhysicsTest, TriggerEntryReachesBothOnceAndAnewAfterLeaving) {
    // The gate reaches from x = -1 to 1. At 10 m/s for one second the ball goes from -5 to about
    // 5, so it enters and leaves completely. The way back has to count as a second entry.
    thing("Gate", {0, 0, 0}, box({2, 4, 2}, true));
    GameObject& b = thing("Ball", {-5, 0, 0}, ball(0.5f), 1);
    Rigidbody& rb = *b.get_component<Rigidbody>();
    // Without gravity the ball keeps its height and its speed, so the last check can tell whether
    // the trigger slowed it.
    rb.set_use_gravity(false);
    rb.set_velocity({10, 0, 0});
    frames(60); // through the gate and out: many steps and contact points inside it
    EXPECT_GT(b.transform().position().x, 4.0f);
    EXPECT_EQ(count_of("Ball:Recorder:trigger:Gate"), 1);
    EXPECT_EQ(count_of("Gate:Recorder:trigger:Ball"), 1);
    rb.set_velocity({-10, 0, 0});
    frames(60);
    EXPECT_EQ(count_of("Ball:Recorder:trigger:Gate"), 2);
    EXPECT_EQ(count_of("Gate:Recorder:trigger:Ball"), 2);
    // A trigger pushes nothing back.
    EXPECT_NEAR(rb.velocity.x, -10.0f, 0.01f);
}

TEST_F(PhysicsTest, KinematicSwitchFreezesAndReleasesAtRunTime) {
    floor();
    GameObject& b = thing("Stone", {0, 10, 0}, ball(0.5f), 800, /*kinematic=*/true);
    frames(60);
    EXPECT_FLOAT_EQ(y(b), 10.0f); // held where the scene put it
    b.get_component<Rigidbody>()->set_kinematic(false);
    frames(30);
    EXPECT_LT(y(b), 9.0f); // falls once released
    // Remembers the height in mid-fall. After the switch back to kinematic, 60 frames must not
    // change it at all, hence the exact comparison.
    const float falling = y(b);
    b.get_component<Rigidbody>()->set_kinematic(true);
    frames(60);
    EXPECT_FLOAT_EQ(y(b), falling); // frozen mid-air, as at the goal
    b.get_component<Rigidbody>()->set_kinematic(false);
    frames(240);
    EXPECT_NEAR(y(b), 0.5f, 0.05f);
}

TEST_F(PhysicsTest, FreezingInsideATriggerDoesNotEnterItAgain) {
    thing("Goal", {0, 0, 0}, box({4, 4, 4}, true));
    // The goal's near face is at x = -2 and the car's front is half a metre ahead of its centre,
    // so they meet at about x = -2.5, after 0.3 s.
    GameObject& car = thing("Car", {-4, 0, 0}, box({1, 1, 1}), 1200);
    Rigidbody& rb = *car.get_component<Rigidbody>();
    rb.set_use_gravity(false);
    rb.set_velocity({5, 0, 0});
    int entries = 0;
    car.get_component<Recorder>()->hook = [&](Recorder& r, std::string_view what) {
        if (what == "trigger:Goal") {
            ++entries;
            // Switches the body to kinematic from inside the trigger callback, while it overlaps
            // the goal. The overlap must carry on as the same one and not be reported as a new
            // entry.
            r.game_object().get_component<Rigidbody>()->set_kinematic(true);
        }
    };
    // Two seconds at 5 m/s would carry an unfrozen car 10 m, to x = 6, so a position below 0 shows
    // that it stopped.
    frames(120);
    EXPECT_EQ(entries, 1);
    EXPECT_LT(car.transform().position().x, 0.0f); // stopped dead at the edge of the goal
}

TEST_F(PhysicsTest, MovingALiveBodyByItsTransformTeleportsIt) {
    floor();
    GameObject& b = thing("Car", {0, 0.5f, 0}, box({1, 1, 1}), 100);
    frames(30);
    // Set between frames on a body the physics already moves. The new pose must win over the
    // simulated one, and the car then falls from y = 5 to the floor at the new place.
    b.transform().set_position({50, 5, -20});
    frames(120);
    EXPECT_NEAR(b.transform().position().x, 50.0f, 0.5f);
    EXPECT_NEAR(b.transform().position().z, -20.0f, 0.5f);
    EXPECT_NEAR(y(b), 0.5f, 0.05f);
}

// Static boxes are not recomputed each step: one the game moves must collide at its new place
// and no longer at its old one.
TEST_F(PhysicsTest, AStaticFloorMovedByItsTransformCarriesAtItsNewPlace) {
    GameObject& f = floor();
    frames(10);
    f.transform().set_position({500, -0.5f, 0});
    // One frame for the physics to take up the floor's new place before the balls are added.
    frames(1);
    GameObject& moved_to = thing("There", {500, 3, 0}, ball(0.5f), 10);
    GameObject& left = thing("Here", {0, 3, 0}, ball(0.5f), 10);
    frames(180);
    EXPECT_NEAR(y(moved_to), 0.5f, 0.05f);
    // With nothing below it the ball falls freely for three seconds, far beyond -10. A floor still
    // colliding at its old place would hold it at 0.5.
    EXPECT_LT(y(left), -10.0f) << "the floor's old place holds nothing up";
    EXPECT_EQ(count_of("There:Recorder:collision:Floor"), 1);
    EXPECT_EQ(count_of("Here:Recorder:collision:Floor"), 0);
}

TEST_F(PhysicsTest, KinematicBodyMovedByTheGameSetsOffTriggers) {
    thing("Zone", {10, 0, 0}, box({2, 2, 2}, true));
    GameObject& k = thing("Lift", {0, 0, 0}, box({1, 1, 1}), 10, /*kinematic=*/true);
    // Moves 0.25 m a frame, 15 m in all. The lift's half metre and the zone's near face at x = 9
    // meet at 8.5, after 34 moves, and it leaves the zone again past 11.5. The dozen frames inside
    // count as one entry.
    for (int i = 0; i < 60; ++i) {
        k.transform().translate({0.25f, 0, 0});
        frames(1);
    }
    EXPECT_EQ(count_of("Lift:Recorder:trigger:Zone"), 1);
}

TEST_F(PhysicsTest, InactiveObjectsTakeNoPart) {
    floor();
    GameObject& b = thing("Ball", {0, 3, 0}, ball(0.5f), 10);
    b.set_active(false);
    frames(60);
    // An inactive body keeps its exact pose for a whole second. It falls only after it is switched
    // on again.
    EXPECT_FLOAT_EQ(y(b), 3.0f);
    b.set_active(true);
    frames(180);
    EXPECT_NEAR(y(b), 0.5f, 0.05f);
    world.destroy(b);
    // The destroy takes effect at the end of the frame, so frames must run before the entries are
    // counted.
    frames(2);
    // The world hands out the physics by its general type; entry_count() belongs to the Bullet
    // class, hence the cast.
    auto* physics = dynamic_cast<bullet::BulletPhysics*>(&world.physics());
    ASSERT_NE(physics, nullptr);
    EXPECT_EQ(physics->entry_count(), 1u); // only the floor
}

TEST_F(PhysicsTest, FastBodyDoesNotPassThroughAThinFloor) {
    thing("Plate", {0, -0.05f, 0}, box({20, 0.1f, 20}));
    GameObject& b = thing("Bullet", {0, 10, 0}, ball(0.2f), 1);
    b.get_component<Rigidbody>()->set_velocity({0, -300, 0}); // 5 m a step: 25 times the plate's depth
    frames(60);
    // The plate's top is at y = 0. A ball that slipped through between two steps would be far
    // below it by now.
    EXPECT_GT(y(b), 0.0f);
    EXPECT_EQ(count_of("Bullet:Recorder:collision:Plate"), 1);
}

TEST_F(PhysicsTest, EveryGroundShapeCarriesABall) {
    struct Case {
        const char* name;
        std::function<void(Collider&)> shape;
        glm::vec3 at;
        glm::vec3 scale;
        // The height of the ground's top under x = z = 0 plus the ball's radius of 0.5.
        float ball_rests_at;
    };
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->primitive = engine::MeshPrimitive::plane;
    mesh->size = {40, 0, 40};
    // A terrain mesh whose middle row is a valley 1 m up, and a road 1 m up.
    auto terrain = std::make_shared<engine::Mesh>();
    terrain->primitive = engine::MeshPrimitive::terrain;
    terrain->size = {40, 4, 40};
    terrain->heightfield_columns = 3;
    // Three rows of three samples, each a fraction of the size's height: 0.25 * 4 = 1 m in the
    // middle row, where the ball lands, so it rests at 1.5.
    terrain->heights = engine::List<float>{1, 1, 1, 0.25f, 0.25f, 0.25f, 1, 1, 1};
    auto road = std::make_shared<engine::Mesh>();
    road->primitive = engine::MeshPrimitive::road;
    road->width = 6;
    // The middle waypoint lies right under the ball, at y = 1.
    road->waypoints = engine::List<glm::vec3>{{0, 1, -10}, {0, 1, 0}, {10, 1, 10}};
    auto mesh_of = [](const std::shared_ptr<engine::Mesh>& m) {
        // Captures the shared pointer itself, so the mesh lives as long as the case does. The
        // collider gets only a handle, which does not own it.
        return [m](Collider& c) {
            c.shape = ColliderShape::mesh;
            c.mesh = engine::Ref<engine::Mesh>(m.get());
        };
    };
    // Each ground is placed so that its top under the ball is known. The scaled box reaches the
    // same 20 x 2 x 20 as the plain one through its object's scale, which shows that the scale
    // counts in the shape.
    const Case cases[] = {
        {"box", box({20, 2, 20}), {0, -1, 0}, {1, 1, 1}, 0.5f},
        {"scaled box", box({1, 1, 1}), {0, -1, 0}, {20, 2, 20}, 0.5f},
        {"sphere", ball(10), {0, -10, 0}, {1, 1, 1}, 0.5f},
        {"capsule",
         [](Collider& c) {
             c.shape = ColliderShape::capsule;
             c.radius = 1;
             // The height includes the round ends: with the centre at -3, half of 6 puts the top
             // at 0.
             c.height = 6;
         },
         {0, -3, 0},
         {1, 1, 1},
         0.5f},
        {"mesh",
         [&](Collider& c) {
             c.shape = ColliderShape::mesh;
             c.mesh = engine::Ref<engine::Mesh>(mesh.get());
         },
         {0, 0, 0},
         {1, 1, 1},
         0.5f},
        {"convex",
         [](Collider& c) {
             c.shape = ColliderShape::convex;
             c.size = {20, 2, 20};
         },
         {0, -1, 0},
         {1, 1, 1},
         0.5f},
        {"flat heightfield",
         [](Collider& c) {
             c.shape = ColliderShape::heightfield;
             // No heights are given, so the field is flat at the object's own height.
             c.size = {40, 4, 40};
         },
         {0, 0, 0},
         {1, 1, 1},
         0.5f},
        {"sloped heightfield",
         [](Collider& c) {
             c.shape = ColliderShape::heightfield;
             c.size = {40, 4, 40};
             // Nine samples in three columns make three rows. The middle one is 0.5 * 4 = 2 m up,
             // so the ball rests at about 2.5.
             c.heightfield_columns = 3;
             // Rows from -Z to +Z; the middle sample is the top of a tent, 2 m up.
             c.heights = engine::List<float>{0, 0, 0, 0.5f, 0.5f, 0.5f, 1, 1, 1};
         },
         {0, 0, 0},
         {1, 1, 1},
         2.5f},
        {"terrain mesh", mesh_of(terrain), {0, 0, 0}, {1, 1, 1}, 1.5f},
        {"road mesh", mesh_of(road), {0, 0, 0}, {1, 1, 1}, 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& g = object(std::string("Ground ") + c.name);
        g.set_active(false);
        g.transform().set_position(c.at);
        g.transform().local_scale = c.scale;
        c.shape(g.add_component<Collider>());
        g.set_active(true);
        GameObject& b = thing("Ball", {0, 3, 0}, ball(0.5f), 10);
        b.get_component<Rigidbody>()->set_velocity({0, 0, 0});
        frames(120);
        EXPECT_NEAR(y(b), c.ball_rests_at, 0.1f);
        EXPECT_NEAR(b.transform().position().x, 0.0f, 0.5f);
        // Ball and ground both go, and the frame below carries it out. Otherwise the next case's
        // ball would meet this ground as well.
        world.destroy(b);
        world.destroy(g);
        frames(1);
    }
}

// Two runs of the same steps land on the same floats.
TEST(PhysicsRepeat, SameInputsGiveTheSamePositions) {
    auto run = [] {
        engine::World w(bullet_services());
        auto add = [&](const char* name, glm::vec3 pos, float mass, glm::vec3 size) -> GameObject& {
            GameObject& o = w.create_object(name);
            o.set_active(false);
            o.transform().set_position(pos);
            // Everything is tilted, the floor too, so the boxes tumble, slide and knock together.
            // Repeats are a harder test with many contacts than with a stack at rest.
            o.transform().set_euler_angles({10, 20, 30});
            if (mass > 0) o.add_component<Rigidbody>().mass = mass;
            o.add_component<Collider>().size = size;
            o.set_active(true);
            return o;
        };
        add("Floor", {0, -0.5f, 0}, 0, {100, 1, 100});
        std::vector<GameObject*> boxes;
        for (int i = 0; i < 8; ++i)
            boxes.push_back(&add("Box", {0.3f * i, 1.0f + 1.1f * i, 0.1f * i}, 5, {1, 1, 1}));
        for (int f = 0; f < 240; ++f) w.frame(1.0 / 60.0);
        // Positions are copied out by value, because the world and its objects end with this run.
        std::vector<glm::vec3> out;
        for (GameObject* b : boxes) out.push_back(b->transform().position());
        return out;
    };
    const auto first = run();
    const auto second = run();
    ASSERT_EQ(first.size(), second.size());
    // Exact comparison on purpose: a tolerance would hide small differences between the two runs.
    for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << "box " << i;
}

} // namespace
