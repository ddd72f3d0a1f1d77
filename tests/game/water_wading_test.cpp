// Water slows a wading jeep, more the deeper it stands, and throws spray from the wheels that cut
// its surface: the drag table itself, then a jeep coasting into pools of several depths on the
// real physics. Ranges, not exact floats.
#include <gtest/gtest.h>

#include <memory>

#include "app/game_setup.h"
#include "backends/bullet/bullet_physics.h"
#include "backends/null/null_services.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "vehicle/vehicle_controller.h"
#include "vehicle/water_body.h"
#include "vehicle/water_drag.h"
#include "vehicle/water_wading.h"
#include "vehicle/wheel_spray.h"

namespace {

TEST(WaterDrag, NothingInAFilmThenRisingWithDepthToItsDeepest) {
    struct Case {
        float depth, low, high;
    };
    const Case table[] = {{-1.0f, 0.0f, 0.0f},  {0.0f, 0.0f, 0.0f}, {0.03f, 0.0f, 0.0f},
                          {0.1f, 0.03f, 0.15f}, {0.3f, 0.3f, 0.6f}, {0.5f, 0.8f, 1.2f},
                          {0.7f, 1.4f, 2.0f},   {0.9f, 2.6f, 2.6f}, {3.0f, 2.6f, 2.6f}};
    for (const Case& c : table) {
        SCOPED_TRACE(c.depth);
        EXPECT_GE(vehicle::water_drag(c.depth), c.low - 1e-4f);
        EXPECT_LE(vehicle::water_drag(c.depth), c.high + 1e-4f);
    }
    for (float d = 0.0f; d < 1.2f; d += 0.01f)
        EXPECT_LE(vehicle::water_drag(d), vehicle::water_drag(d + 0.01f)) << "never less drag deeper, at " << d;
    EXPECT_FLOAT_EQ(vehicle::water_drag(vehicle::water_depth_full), vehicle::water_drag_deepest);
}

engine::Services bullet_services() {
    engine::Services s = engine::make_null_services();
    s.physics = std::make_unique<bullet::BulletPhysics>();
    return s;
}

/// A jeep coasting at 30 km/h across a flat floor, over which a pool `depth` deep (none at 0)
/// begins 2 m ahead of it.
struct Wade {
    explicit Wade(float depth) : world(bullet_services()) {
        engine::Log::get().set_echo(false);
        offroad::register_all_types(world.registry());
        engine::GameObject& floor = world.create_object("Floor");
        floor.set_active(false);
        floor.transform().set_position({0, -0.5f, 0});
        floor.add_component<engine::Collider>().size = {400, 1, 400};
        floor.set_active(true);
        if (depth > 0.0f) pool({0, depth, 102}, {40, 200});
        engine::GameObject& o = world.create_object("Car");
        o.set_active(false);
        o.transform().set_position({0, 1.2f, 0});
        body = &o.add_component<engine::Rigidbody>();
        body->mass = 1400;
        o.add_component<engine::Collider>().size = {2, 1.6f, 4.4f};
        car = &o.add_component<vehicle::VehicleController>();
        spray = &o.add_component<vehicle::WheelSpray>();
        wading = &o.add_component<vehicle::WaterWading>();
        o.set_active(true);
        seconds(1.5); // settle on the springs
        car->overridden = true;
        body->set_velocity({0, 0, 30.0f / 3.6f});
        // Into the pool at nearly the same speed whatever its depth: what is thrown then.
        seconds(0.6);
        splashed = spray->emitted();
        seconds(1.4);
    }
    void seconds(double s) {
        for (int i = 0, n = static_cast<int>(s * 60); i < n; ++i) world.frame(1.0 / 60.0);
    }
    /// A pool whose surface lies at `at`, `size` across and along.
    void pool(glm::vec3 at, glm::vec2 size) {
        engine::GameObject& o = world.create_object("Pool");
        o.set_active(false);
        o.transform().set_position(at);
        o.add_component<vehicle::WaterBody>().size = size;
        o.set_active(true);
    }
    engine::World world;
    engine::Rigidbody* body = nullptr;
    vehicle::VehicleController* car = nullptr;
    vehicle::WheelSpray* spray = nullptr;
    vehicle::WaterWading* wading = nullptr;
    /// Puffs thrown in the first moments in the water.
    long long splashed = 0;
};

TEST(WaterWading, DeeperWaterStopsACoastingJeepSooner) {
    // Coasting on the hard floor only its rolling slows it, and nothing is thrown.
    Wade dry(0.0f);
    EXPECT_FLOAT_EQ(dry.wading->depth(), 0.0f);
    EXPECT_EQ(dry.spray->emitted(), 0);
    EXPECT_GT(dry.car->speed_kmh(), 15.0f);
    float last_reach = dry.car->transform().position().z;
    for (const float depth : {0.25f, 0.5f, 0.9f}) {
        SCOPED_TRACE(depth);
        Wade wet(depth);
        EXPECT_NEAR(wet.wading->depth(), depth, 0.1f) << "measured at the tyres' contact";
        const float reach = wet.car->transform().position().z;
        EXPECT_LT(reach, last_reach - 1.0f) << "not as far as in shallower water";
        last_reach = reach;
    }
}

TEST(WaterWading, DeeperWaterThrowsMoreSprayUpToTheWheelsHubs) {
    // Counted as the jeep goes in, at nearly the same speed whatever the depth; deeper than about
    // a third of a metre the spray no longer grows, and the water slows the jeep sooner.
    long long last = 0;
    for (const float depth : {0.06f, 0.15f, 0.3f}) {
        SCOPED_TRACE(depth);
        Wade wet(depth);
        EXPECT_GT(wet.splashed, last);
        last = wet.splashed;
    }
}

TEST(WaterWading, TheBankStopsTheDragAndTheSpray) {
    // The pool lies behind the jeep's start, on the floor's level: it never wades.
    Wade beside(0.0f);
    beside.pool({0, 0.6f, -60}, {40, 40});
    beside.seconds(1.0);
    EXPECT_FLOAT_EQ(beside.wading->depth(), 0.0f);
    EXPECT_FLOAT_EQ(beside.wading->drag(), 0.0f);
    EXPECT_EQ(beside.spray->emitted(), 0);
}

} // namespace
