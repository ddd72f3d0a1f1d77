// The vehicle package's own camera: it follows the vehicle it is given, and while it has none
// it asks free drive's controller for the player's vehicle, in that scene only.
#include <gtest/gtest.h>

#include "backends/null/null_services.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "engine/runtime/engine_types.h"
#include "platform/player_vehicle_source.h"
#include "vehicle/vehicle_camera.h"
#include "vehicle/vehicle_types.h"

namespace {

/// Stands in for free drive's controller: it names the vehicle it activated.
class ChosenVehicle : public engine::Component, public platform::PlayerVehicleSource {
  public:
    /// The vehicle to hand out.
    engine::Transform* vehicle = nullptr;
    /// Hands it out.
    engine::Transform* player_vehicle() override { return vehicle; }
};

class VehicleCameraTest : public ::testing::Test {
  protected:
    VehicleCameraTest() {
        engine::Log::get().set_echo(false);
        engine::register_engine_types(world.registry());
        vehicle::register_types(world.registry());
        world.registry().add<ChosenVehicle>("ChosenVehicle");
        car.transform().set_position({10, 0, 20});
        car.transform().set_euler_angles({0, 90, 0}); // facing +X
        car.add_component<engine::Rigidbody>();
        cam.transform().set_position({0, 30, 0});
    }
    void seconds(double s) {
        for (int i = 0; i < int(s * 60); ++i) world.frame(1.0 / 60.0);
    }
    engine::World world{engine::make_null_services()};
    engine::GameObject& car = world.create_object("Car");
    engine::GameObject& cam = world.create_object("DriveCamera");
    engine::GameObject& game = world.create_object("Game");
};

TEST_F(VehicleCameraTest, FollowsTheVehicleItIsGivenFromBehindAndAbove) {
    auto& c = cam.add_component<vehicle::VehicleCamera>();
    c.player = engine::Ref<engine::Transform>(car.transform());
    seconds(5);
    const glm::vec3 p = cam.transform().position();
    EXPECT_NEAR(p.x, 10 - c.distance, 0.1f);
    EXPECT_NEAR(p.z, 20, 0.1f);
    EXPECT_NEAR(p.y, c.height, 0.1f);
    EXPECT_GT(glm::dot(cam.transform().forward(), glm::normalize(car.transform().position() - p)), 0.98f);
}

TEST_F(VehicleCameraTest, StandsBehindAVehicleTheFirstFrameItHasOne) {
    auto& c = cam.add_component<vehicle::VehicleCamera>();
    c.player = engine::Ref<engine::Transform>(car.transform());
    seconds(1.0 / 60.0);
    EXPECT_NEAR(cam.transform().position().x, 10 - c.distance, 1e-3f);
    EXPECT_NEAR(cam.transform().position().z, 20, 1e-3f);
    EXPECT_NEAR(cam.transform().position().y, c.height, 1e-3f);
    // Handed another vehicle, it jumps behind that one too; the same one it eases after.
    engine::GameObject& other = world.create_object("Other");
    other.add_component<engine::Rigidbody>();
    other.transform().set_position({-50, 0, 0});
    c.player = engine::Ref<engine::Transform>(other.transform());
    seconds(1.0 / 60.0);
    EXPECT_NEAR(cam.transform().position().z, -c.distance, 1e-3f);
    other.transform().set_position({-50, 0, 100});
    seconds(1.0 / 60.0);
    EXPECT_LT(cam.transform().position().z, 50.0f) << "eases after a jump of the same vehicle";
}

TEST_F(VehicleCameraTest, LooksUpFreeDrivesVehicleOnlyInThatScene) {
    auto& chosen = game.add_component<ChosenVehicle>();
    chosen.vehicle = &car.transform();
    auto& c = cam.add_component<vehicle::VehicleCamera>();
    world.active_scene().name = "junglemode";
    seconds(1);
    EXPECT_FALSE(c.player) << "elsewhere it keeps what it has";
    EXPECT_EQ(cam.transform().position(), glm::vec3(0, 30, 0));
    world.active_scene().name = "FreeMode";
    seconds(1.0 / 60.0);
    EXPECT_EQ(c.player.get(), &car.transform());
    // A vehicle without a rigid body does not count: the camera asks again each frame.
    engine::GameObject& prop = world.create_object("Prop");
    c.player = engine::Ref<engine::Transform>(prop.transform());
    seconds(1.0 / 60.0);
    EXPECT_EQ(c.player.get(), &car.transform());
}

} // namespace
