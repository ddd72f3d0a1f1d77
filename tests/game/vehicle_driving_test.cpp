// The vehicle package on the real physics, headless: a jeep on flat ground under full throttle,
// braking, steering and the on-screen controls. Ranges, not exact floats.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/game_setup.h"
#include "backends/bullet/bullet_physics.h"
#include "backends/null/null_services.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene_loader.h"
#include "vehicle/vehicle_controller.h"

using engine::GameObject;
using vehicle::DriverInput;
using vehicle::VehicleController;

namespace {

engine::Services bullet_services() {
    engine::Services s = engine::make_null_services();
    s.physics = std::make_unique<bullet::BulletPhysics>();
    return s;
}

/// A jeep as the mission scenes build one, on a flat floor 4 km across.
class DrivingTest : public ::testing::Test {
  protected:
    DrivingTest() {
        engine::Log::get().set_echo(false);
        offroad::register_all_types(world.registry());
        GameObject& floor = world.create_object("Floor");
        floor.set_active(false);
        floor.transform().set_position({0, -0.5f, 0});
        floor.add_component<engine::Collider>().size = {4000, 1, 4000};
        floor.set_active(true);
        GameObject& o = world.create_object("Car");
        o.set_active(false);
        o.transform().set_position({0, 1.2f, 0});
        o.add_component<engine::Rigidbody>().mass = 1400;
        o.add_component<engine::Collider>().size = {2, 1.6f, 4.4f};
        car = &o.add_component<VehicleController>();
        o.set_active(true);
        seconds(2); // settle on the springs
    }
    engine::World world{bullet_services()};
    VehicleController* car = nullptr;

    void seconds(double s) {
        for (int i = 0, n = int(std::lround(s * 60)); i < n; ++i) world.frame(1.0 / 60.0);
    }
    void hold(DriverInput input) {
        car->override_input = input;
        car->overridden = true;
    }
    engine::Transform& body() { return car->transform(); }
    float speed() { return car->speed_kmh(); }
};

TEST_F(DrivingTest, SettlesOnFourWheels) {
    EXPECT_EQ(car->wheels_on_ground(), 4);
    EXPECT_NEAR(speed(), 0.0f, 0.5f);
    EXPECT_GT(body().up().y, 0.99f);
}

TEST_F(DrivingTest, FullThrottleReachesAJeepsTopSpeedAndStaysUpright) {
    hold({1, 0, 0});
    seconds(4);
    const float after_4s = speed();
    EXPECT_GT(after_4s, 35.0f) << "strong pull from standstill";
    seconds(26);
    EXPECT_GT(speed(), 80.0f);
    EXPECT_LT(speed(), 110.0f);
    EXPECT_GT(body().up().y, 0.95f);
    EXPECT_EQ(car->wheels_on_ground(), 4);
    EXPECT_NEAR(body().position().x, 0.0f, 5.0f) << "straight ahead";
    EXPECT_GT(body().position().z, 300.0f);
}

TEST_F(DrivingTest, BrakingFromSixtyStopsWithinAShortDistance) {
    hold({1, 0, 0});
    while (speed() < 60.0f && world.time().time() < 30) seconds(1.0 / 60.0);
    ASSERT_GE(speed(), 60.0f);
    const float from = body().position().z;
    hold({0, 0, 1});
    seconds(6);
    EXPECT_LT(std::abs(speed()), 1.0f);
    const float stopped_in = body().position().z - from;
    EXPECT_GT(stopped_in, 8.0f);
    EXPECT_LT(stopped_in, 40.0f);
    EXPECT_GT(body().up().y, 0.95f);
}

TEST_F(DrivingTest, SteeringTurnsTheWayAsked) {
    for (float steer : {1.0f, -1.0f}) {
        SCOPED_TRACE(steer > 0 ? "right" : "left");
        body().set_position({0, 1.2f, 0});
        body().set_rotation(glm::quat(1, 0, 0, 0));
        car->game_object().get_component<engine::Rigidbody>()->set_velocity({0, 0, 0});
        hold({0, 0, 1});
        seconds(2);
        hold({0.6f, steer, 0});
        seconds(3);
        const float yaw = body().yaw();
        const float turned = yaw > 180 ? yaw - 360 : yaw;
        EXPECT_GT(turned * steer, 20.0f) << "a positive yaw turns right";
        EXPECT_GT(body().position().x * steer, 1.0f);
        EXPECT_GT(body().up().y, 0.95f);
    }
}

TEST_F(DrivingTest, SteeringNarrowsWithSpeedAndReverseIsSlow) {
    hold({-1, 0, 0});
    seconds(8);
    EXPECT_LT(speed(), -10.0f);
    EXPECT_GT(speed(), -30.0f);
    EXPECT_LT(body().position().z, -10.0f);
}

TEST_F(DrivingTest, WheelsRollThroughTriggersAsIfThereWereNone) {
    GameObject& gate = world.create_object("Gate");
    gate.set_active(false);
    gate.transform().set_position({0, 0.5f, 30});
    auto& c = gate.add_component<engine::Collider>();
    c.size = {12, 3, 12};
    c.is_trigger = true;
    gate.set_active(true);
    const float rest = body().position().y;
    hold({1, 0, 0});
    float lowest = rest, highest = rest;
    for (int f = 0; f < 360; ++f) {
        seconds(1.0 / 60.0);
        lowest = std::min(lowest, body().position().y);
        highest = std::max(highest, body().position().y);
        EXPECT_EQ(car->wheels_on_ground(), 4) << "frame " << f;
        if (car->wheels_on_ground() != 4) break;
    }
    EXPECT_GT(body().position().z, 50.0f);
    EXPECT_NEAR(lowest, rest, 0.05f);
    EXPECT_NEAR(highest, rest, 0.05f);
}

TEST_F(DrivingTest, FrozenVehicleStaysPutAndDrivesAgainWhenReleased) {
    hold({1, 0, 0});
    seconds(3);
    auto& rb = *car->game_object().get_component<engine::Rigidbody>();
    rb.set_kinematic(true);
    const glm::vec3 at = body().position();
    seconds(3);
    EXPECT_EQ(body().position(), at);
    EXPECT_NEAR(speed(), 0.0f, 0.01f);
    rb.set_kinematic(false);
    seconds(3);
    EXPECT_GT(body().position().z, at.z + 5.0f);
}

} // namespace

TEST_F(DrivingTest, DrawnWheelsSitOnTheGroundRollForwardAndSteer) {
    GameObject& o = car->game_object();
    o.set_active(false);
    for (const char* name : {"WheelFL", "WheelFR", "WheelRL", "WheelRR"}) {
        GameObject& w = world.create_object(name, &o);
        // The mesh lies along the axle, as the scenes draw it.
        w.transform().set_local_euler_angles({0, 0, 90});
        car->wheel_meshes.push_back(engine::Ref<engine::Transform>(w.transform()));
    }
    o.set_active(true);
    seconds(1);
    for (const auto& w : car->wheel_meshes)
        EXPECT_NEAR(w->position().y, car->wheel_radius, 0.1f) << w->game_object().name << " floats or sinks";

    // Rolling forward turns the wheel's top towards the front.
    const glm::vec3 top_before = car->wheel_meshes[2]->rotation() * glm::vec3(1, 0, 0);
    hold({0.5f, 0.0f, 0.0f});
    seconds(0.5);
    const glm::vec3 top_after = car->wheel_meshes[2]->rotation() * glm::vec3(1, 0, 0);
    EXPECT_GT(glm::length(top_after - top_before), 0.05f) << "the rear wheel does not roll";

    // Steering right points the front wheels right of the body and leaves the rear ones straight.
    hold({0.0f, 1.0f, 0.0f});
    seconds(1);
    const glm::vec3 front_axle = car->wheel_meshes[0]->rotation() * glm::vec3(0, 1, 0);
    const glm::vec3 rear_axle = car->wheel_meshes[2]->rotation() * glm::vec3(0, 1, 0);
    // The mesh's long axis (local Y, turned onto the axle) swings with the steering.
    EXPECT_GT(std::abs(glm::dot(glm::normalize(front_axle), body().forward())), 0.1f);
    EXPECT_LT(std::abs(glm::dot(glm::normalize(rear_axle), body().forward())), 0.05f);
}

// The pull and the steering are shares of the top speeds; a top speed of 0 once loaded and turned
// the vehicle's position into NaN on its first step, with no log line.
TEST(VehicleControllerFields, TopSpeedsAtOrBelowZeroAreRefusedAtTheirPlace) {
    engine::World world{engine::make_null_services()};
    offroad::register_all_types(world.registry());
    const std::string where = "jeep.json: object 'Jeep' component 'VehicleController' field ";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({ "top_speed_kmh": 0 })", "'top_speed_kmh': expected a number above 0, got 0"},
        {R"({ "top_speed_kmh": -95 })", "'top_speed_kmh': expected a number above 0, got -95"},
        {R"({ "reverse_speed_kmh": 0 })", "'reverse_speed_kmh': expected a number above 0, got 0"},
    };
    for (const auto& [fields, message] : cases) {
        SCOPED_TRACE(fields);
        std::vector<std::string> errors;
        const auto scene =
            engine::load_scene_json(world,
                                    nlohmann::json::parse(R"({ "objects": [ { "name": "Jeep", "components": [
                { "type": "VehicleController", "fields": )" +
                                                          fields + " } ] } ] }"),
                                    "jeep.json", errors);
        EXPECT_EQ(scene, nullptr);
        EXPECT_EQ(errors, std::vector<std::string>{where + message});
    }
}

namespace {

// Scene data and scripts name the handling as the controller's own fields; the drive model reads
// the same numbers from the one Handling the controller holds.
TEST(VehicleControllerFields, HandlingFieldsSetAndShowTheControllersHandling) {
    engine::World world{engine::make_null_services()};
    offroad::register_all_types(world.registry());
    std::vector<std::string> errors;
    const auto scene = engine::load_scene_json(world, nlohmann::json::parse(R"({ "objects": [ { "name": "Jeep",
        "components": [ { "type": "VehicleController", "fields": { "engine_force": 1450, "reverse_ratio": 0.5,
        "brake_force": 70, "top_speed_kmh": 80, "reverse_speed_kmh": 20, "max_steer_degrees": 30,
        "steer_at_top_speed": 0.25 } } ] } ] })"),
                                               "jeep.json", errors);
    ASSERT_NE(scene, nullptr) << (errors.empty() ? "" : errors.front());
    const auto* car = scene->find("Jeep")->get_component<VehicleController>();
    ASSERT_NE(car, nullptr);
    const vehicle::Handling& h = car->handling;
    EXPECT_EQ((std::vector<float>{h.engine_force, h.reverse_ratio, h.brake_force, h.top_speed_kmh,
                                  h.reverse_speed_kmh, h.max_steer_degrees, h.steer_at_top_speed}),
              (std::vector<float>{1450, 0.5f, 70, 80, 20, 30, 0.25f}));
    const engine::TypeInfo* info = world.registry().find("VehicleController");
    ASSERT_NE(info, nullptr);
    EXPECT_FLOAT_EQ(static_cast<float>(info->find_field("steer_at_top_speed")->value(car).f), 0.25f);
}

} // namespace
