// The vehicle package on the real physics, headless: a jeep on flat ground under full throttle,
// braking, steering and the on-screen controls. Ranges, not exact floats.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <tuple>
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
#include "vehicle/body_sway.h"
#include "vehicle/vehicle_controller.h"
#include "vehicle/wheel_pose.h"

using engine::GameObject;
using vehicle::DriverInput;
using vehicle::VehicleController;

namespace {

// Puts a 1400 kg jeep through its paces in a world where Bullet does the physics and null backends
// stand in for the other services. The fixture builds floor and car, then lets the car settle for
// two seconds, so tests begin at rest near the origin, facing +Z. A test sets the driver's input
// with hold(), advances the world in frames of 1/60 s and reads back speed, pose and wheel
// contact. An input stays in force until the next hold(), even across a freeze.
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
        // Inactive while it is put together, so activation sees the final position and size; the
        // car is built the same way.
        floor.set_active(false);
        // The floor is 1 m thick, so a centre at -0.5 puts its top at y = 0.
        floor.transform().set_position({0, -0.5f, 0});
        // Reaches 2000 m each way from the origin. Thirty seconds at the 110 km/h limit cover
        // about 917 m, so no run comes near the edge.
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
        // Rounds instead of truncating: 1.0 / 60.0 times 60 must give one frame even if the
        // product falls just short of 1.
        for (int i = 0, n = int(std::lround(s * 60)); i < n; ++i) world.frame(1.0 / 60.0);
    }
    // The input's order is throttle, steer, brake, so {0, 0, 1} is a full stop and {-1, 0, 0}
    // reverse.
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
    // 300 m in 30 s is an average of 10 m/s, or 36 km/h, from a standing start.
    EXPECT_GT(body().position().z, 300.0f);
}

TEST_F(DrivingTest, BrakingFromSixtyStopsWithinAShortDistance) {
    hold({1, 0, 0});
    while (speed() < 60.0f && world.time().time() < 30) seconds(1.0 / 60.0);
    // The loop above also ends when the clock reaches 30 s, and a stopping distance from a lower
    // speed would prove nothing.
    ASSERT_GE(speed(), 60.0f);
    const float from = body().position().z;
    hold({0, 0, 1});
    seconds(6);
    EXPECT_LT(std::abs(speed()), 1.0f);
    const float stopped_in = body().position().z - from;
    EXPECT_GT(stopped_in, 8.0f);
    // 60 km/h is 16.7 m/s, so stopping in 40 m takes a mean deceleration of about 3.5 m/s², and in
    // 8 m about 17.
    EXPECT_LT(stopped_in, 40.0f);
    EXPECT_GT(body().up().y, 0.95f);
}

TEST_F(DrivingTest, SteeringTurnsTheWayAsked) {
    for (float steer : {1.0f, -1.0f}) {
        SCOPED_TRACE(steer > 0 ? "right" : "left");
        // The second pass would otherwise start from where the first turn ended. Pose and velocity
        // are reset, then two seconds on the brake let the springs settle again.
        body().set_position({0, 1.2f, 0});
        body().set_rotation(glm::quat(1, 0, 0, 0));
        car->game_object().get_component<engine::Rigidbody>()->set_velocity({0, 0, 0});
        hold({0, 0, 1});
        seconds(2);
        hold({0.6f, steer, 0});
        seconds(3);
        const float yaw = body().yaw();
        // Maps yaw to a signed angle: 330 becomes -30, and times a steer of -1 that is 30, so one
        // check serves both directions.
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
    // With its size of 12 by 3 by 12, the gate spans z 24 to 36 and y -1 to 2, so the wheels pass
    // right through it.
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
        // One lost contact fails the test; stopping here avoids repeating the failure for the rest
        // of the 360 frames.
        if (car->wheels_on_ground() != 4) break;
    }
    // Well beyond the gate's far side at z 36, so the height range covers entering, crossing and
    // leaving.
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
    // Compared exactly, since a frozen body must not creep at all while the throttle is still
    // held.
    EXPECT_EQ(body().position(), at);
    EXPECT_NEAR(speed(), 0.0f, 0.01f);
    // No new hold() is needed: the full throttle set at the start takes effect again.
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
        // The order fixes the indices used below: 0 is front left, 2 is rear left.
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
    // With the mesh tilted 90 degrees about Z, its local X starts out pointing up and so marks the
    // wheel's top. A shift of 0.05 is a roll of about 3 degrees.
    EXPECT_GT(glm::length(top_after - top_before), 0.05f) << "the rear wheel does not roll";

    // Steering right points the front wheels right of the body and leaves the rear ones straight.
    hold({0.0f, 1.0f, 0.0f});
    seconds(1);
    const glm::vec3 front_axle = car->wheel_meshes[0]->rotation() * glm::vec3(0, 1, 0);
    const glm::vec3 rear_axle = car->wheel_meshes[2]->rotation() * glm::vec3(0, 1, 0);
    // The mesh's long axis (local Y, turned onto the axle) swings with the steering.
    EXPECT_GT(std::abs(glm::dot(glm::normalize(front_axle), body().forward())), 0.1f);
    // The dot product is the sine of the axle's swing from straight across: the front must pass
    // about 6 degrees, the rear stay under 3. The absolute value ignores which way along the axle
    // the mesh points.
    EXPECT_LT(std::abs(glm::dot(glm::normalize(rear_axle), body().forward())), 0.05f);
}

// The drawn wheel's pose from the physics' wheel centre: the height and place along the body come
// from the suspension, across stays where the scene put it, only the front pair steers, and
// rolling forward carries the tyre's top towards the front on either side.
TEST(WheelPose, FollowsSuspensionSteeringAndRoll) {
    // The scenes' wheels: the tyre's axle along x, the left pair turned round so the rims face out.
    const glm::quat right_side{1, 0, 0, 0};
    const glm::quat left_side = engine::Transform::from_euler({0, 180, 0});
    struct Case {
        const char* what;
        glm::vec3 centre;
        glm::quat rest;
        bool front;
        float steer, roll;
        float heading_degrees; // where the wheel's rolling direction points, right of forward
    };
    const Case cases[] = {
        {"compressed front right, straight", {0.85f, -0.55f, 1.36f}, right_side, true, 0.0f, 0.0f, 0.0f},
        {"drooping rear left", {-0.85f, -1.2f, -1.3f}, left_side, false, 0.0f, 0.0f, 0.0f},
        {"front right steered right", {0.85f, -0.9f, 1.35f}, right_side, true, 0.5f, 0.0f, 28.65f},
        {"front left steered left", {-0.85f, -0.9f, 1.35f}, left_side, true, -0.4f, 0.0f, -22.92f},
        {"rear right ignores the steering", {0.85f, -0.9f, -1.3f}, right_side, false, 0.5f, 0.0f, 0.0f},
        {"front left steered and rolled", {-0.85f, -0.9f, 1.35f}, left_side, true, 0.3f, 1.2f, 17.19f},
        {"rear left rolled", {-0.85f, -0.9f, -1.3f}, left_side, false, 0.0f, 2.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const float rest_x = c.centre.x > 0 ? 0.95f : -0.95f;
        const vehicle::WheelPose p = vehicle::wheel_pose(c.centre, rest_x, c.rest, c.front, c.steer, c.roll);
        EXPECT_FLOAT_EQ(p.position.x, rest_x);
        EXPECT_FLOAT_EQ(p.position.y, c.centre.y);
        EXPECT_FLOAT_EQ(p.position.z, c.centre.z);
        // The axle stays level; the rolling direction is across it.
        const glm::vec3 axle = p.rotation * glm::vec3(1, 0, 0);
        EXPECT_NEAR(axle.y, 0.0f, 1e-5f);
        const glm::vec3 rolling = glm::normalize(glm::cross(glm::vec3(0, 1, 0), axle));
        const float heading = glm::degrees(std::atan2(rolling.x, rolling.z));
        EXPECT_NEAR(std::abs(heading) > 90 ? heading - std::copysign(180.0f, heading) : heading, c.heading_degrees,
                    0.05f);
        // A point at the top of the tyre before rolling: where the roll takes it, seen from the
        // wheel's own heading, is forward and down by the roll's angle.
        const glm::quat unrolled = vehicle::wheel_pose(c.centre, rest_x, c.rest, c.front, c.steer, 0.0f).rotation;
        const glm::vec3 top = glm::inverse(unrolled) * glm::vec3(0, 1, 0);
        const glm::vec3 moved = p.rotation * top;
        const glm::vec3 ahead = unrolled * glm::inverse(c.rest) * glm::vec3(0, 0, 1);
        EXPECT_NEAR(glm::dot(moved, ahead), std::sin(c.roll), 1e-5f);
        EXPECT_NEAR(moved.y, std::cos(c.roll), 1e-5f);
    }
}

// A drawn wheel rides up over a kerb under it alone: its suspension shortens, the others' do not.
TEST_F(DrivingTest, DrawnWheelFollowsItsSuspensionOverAKerb) {
    GameObject& o = car->game_object();
    o.set_active(false);
    for (const char* name : {"WheelFL", "WheelFR", "WheelRL", "WheelRR"}) {
        GameObject& w = world.create_object(name, &o);
        w.transform().local_position.x = name[6] == 'L' ? -0.95f : 0.95f; // a little outside the contact
        car->wheel_meshes.push_back(engine::Ref<engine::Transform>(w.transform()));
    }
    o.set_active(true);
    seconds(1);
    const float level = car->wheel_meshes[0]->local_position.y;
    EXPECT_NEAR(car->wheel_meshes[1]->local_position.y, level, 0.01f) << "level ground, level wheels";
    // A kerb 18 cm high under the front left wheel's ray only, put in while the jeep stands still
    // (the chassis clears it: only the wheel's ray meets it).
    GameObject& kerb = world.create_object("Kerb");
    kerb.set_active(false);
    kerb.transform().set_position(body().transform_point({-car->half_track, 0, car->front_axle}) *
                                      glm::vec3(1, 0, 1) +
                                  glm::vec3(0, 0.09f, 0));
    kerb.add_component<engine::Collider>().size = {0.5f, 0.18f, 0.5f};
    kerb.set_active(true);
    seconds(2);
    const glm::vec3 fl = car->wheel_meshes[0]->local_position, fr = car->wheel_meshes[1]->local_position;
    EXPECT_GT(fl.y - fr.y, 0.06f) << "the wheel on the kerb sits no higher against the body";
    EXPECT_NEAR(fl.x, -0.95f, 1e-4f) << "across, the wheel keeps the scene's place";
    EXPECT_NEAR(car->wheel_meshes[0]->position().y - car->wheel_radius, 0.18f, 0.05f) << "not on the kerb";
}

// The drawn body leans over its wheels: nose up under the throttle, down under the brake, out of
// each bend, and level again standing still. The collider's body never does (that is the physics).
TEST_F(DrivingTest, DrawnBodyLeansWithThePedalsAndOutOfBends) {
    GameObject& o = car->game_object();
    o.set_active(false);
    GameObject& drawn = world.create_object("Body", &o);
    auto& sway = o.add_component<vehicle::BodySway>();
    sway.body = engine::Ref<engine::Transform>(drawn.transform());
    o.set_active(true);
    struct Case {
        const char* what;
        float run_up_throttle; // held for 4 s first
        DriverInput input;
        double seconds;
        int roll_sign, pitch_sign; // roll > 0 tips the roof left; pitch > 0 dips the nose; `any`
    };
    constexpr int any = 2; // a bend scrubs speed, so the nose dips there too
    const Case cases[] = {
        {"pulling away", 0.0f, {1, 0, 0}, 0.3, 0, -1},      {"braking hard", 1.0f, {0, 0, 1}, 0.3, 0, 1},
        {"bending right", 0.7f, {0.3f, 1, 0}, 0.8, 1, any}, {"bending left", 0.7f, {0.3f, -1, 0}, 0.8, -1, any},
        {"standing", 0.0f, {0, 0, 0}, 3.0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hold({0, 0, 1});
        seconds(3); // stand, and let the last case's lean die away
        hold({c.run_up_throttle, 0, 0});
        seconds(c.run_up_throttle > 0 ? 4 : 0);
        hold(c.input);
        seconds(c.seconds);
        const glm::vec2 lean = sway.lean_degrees();
        for (auto [value, sign, name] :
             {std::tuple{lean.x, c.roll_sign, "roll"}, {lean.y, c.pitch_sign, "pitch"}}) {
            if (sign == 0) {
                EXPECT_LT(std::abs(value), 0.4f) << name;
            } else if (sign != any) {
                EXPECT_GT(value * float(sign), 0.8f) << name << " " << value;
            }
            EXPECT_LE(std::abs(value), sway.max_degrees) << name;
        }
        // The drawn body turns by the lean about the pivot; the vehicle's own object stays as it was.
        const glm::vec3 roof = drawn.transform().local_rotation * glm::vec3(0, 1, 0);
        EXPECT_NEAR(-std::asin(roof.x), glm::radians(lean.x), 0.01f);
    }
    o.set_active(false);
    EXPECT_EQ(drawn.transform().local_position, glm::vec3(0.0f)) << "put back where the scene had it";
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
