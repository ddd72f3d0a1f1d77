// Grip per surface on the real physics, headless: each wheel takes the grip and drag of the
// ground under it, so a jeep slides on ice where the road holds it, sand slows it, and a car with
// one side on each ground feels both. Ranges, not exact floats.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "app/game_setup.h"
#include "backends/bullet/bullet_physics.h"
#include "backends/null/null_services.h"
#include "engine/core/error.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/asset_registry.h"
#include "vehicle/ground_surface.h"
#include "vehicle/vehicle_controller.h"
#include "vehicle/vehicle_route.h"

using engine::GameObject;
using vehicle::DriverInput;
using vehicle::GroundSurface;

namespace {

engine::Services bullet_services() {
    engine::Services s = engine::make_null_services();
    s.physics = std::make_unique<bullet::BulletPhysics>();
    return s;
}

/// What one floor gives the tyres: grip and drag, or no GroundSurface at all.
struct Ground {
    float grip = 1.0f;
    float drag = 0.0f;
    bool surface = true;
};

const Ground road{1.0f, 0.0f};
const Ground ice{0.15f, 0.0f};
const Ground sand{0.7f, 0.2f};

/// A jeep on a floor 4 km long whose left half (x < 0) and right half are each their own ground.
class SurfaceDrive {
  public:
    SurfaceDrive(Ground left, Ground right, float start_x = 0.0f) : world(bullet_services()) {
        engine::Log::get().set_echo(false);
        offroad::register_all_types(world.registry());
        floor("Left", -1000, left);
        floor("Right", 1000, right);
        GameObject& o = world.create_object("Car");
        o.set_active(false);
        o.transform().set_position({start_x, 1.2f, 0});
        o.add_component<engine::Rigidbody>().mass = 1400;
        o.add_component<engine::Collider>().size = {2, 1.6f, 4.4f};
        car = &o.add_component<vehicle::VehicleController>();
        o.set_active(true);
        seconds(2); // settle on the springs
    }
    engine::World world;
    vehicle::VehicleController* car = nullptr;

    void seconds(double s) {
        for (int i = 0, n = int(std::lround(s * 60)); i < n; ++i) world.frame(1.0 / 60.0);
    }
    void hold(DriverInput input) {
        car->override_input = input;
        car->overridden = true;
    }
    /// Rolling straight ahead at that speed, as if it had driven there.
    void roll_at(float kmh) {
        car->game_object().require_component<engine::Rigidbody>().set_velocity({0, 0, kmh / 3.6f});
        seconds(1.0 / 60.0);
    }
    /// Degrees turned from the start's heading, positive to the right.
    float turned() const {
        const float yaw = car->transform().yaw();
        return yaw > 180 ? yaw - 360 : yaw;
    }
    /// The most any wheel slips now.
    float slip() const {
        const auto& s = car->state().wheel_slip;
        return s.empty() ? 0.0f : *std::max_element(s.begin(), s.end());
    }

  private:
    void floor(const char* name, float x, Ground g) {
        GameObject& f = world.create_object(name);
        f.set_active(false);
        f.transform().set_position({x, -0.5f, 0});
        f.add_component<engine::Collider>().size = {2000, 1, 4000};
        if (g.surface) {
            auto& s = f.add_component<GroundSurface>();
            s.grip = g.grip;
            s.rolling_resistance = g.drag;
        }
        f.set_active(true);
    }
};

TEST(VehicleSurface, OnIceTheJeepSlidesOutOfABendTheRoadHoldsItIn) {
    struct Result {
        float turned = 0, most_slip = 0, wide = 0;
    };
    const auto bend = [](Ground g) {
        SurfaceDrive d(g, g);
        d.roll_at(40);
        d.hold({0.3f, 0.5f, 0});
        Result r;
        for (int f = 0; f < 90; ++f) {
            d.seconds(1.0 / 60.0);
            r.most_slip = std::max(r.most_slip, d.slip());
        }
        r.turned = d.turned();
        // How far it carried on straight: the distance ahead it got while turning.
        r.wide = d.car->transform().position().z;
        return r;
    };
    const Result on_road = bend(road);
    const Result on_ice = bend(ice);
    EXPECT_GT(on_road.turned, 45.0f) << "the road holds the bend";
    EXPECT_LT(on_road.most_slip, 0.3f);
    EXPECT_GT(on_ice.most_slip, 0.6f) << "the tyres let go on ice";
    EXPECT_LT(on_ice.turned, on_road.turned * 0.6f) << "on ice it ploughs on instead of turning";
    EXPECT_GT(on_ice.wide, on_road.wide + 2.0f) << "and runs wide of the road's line";
}

TEST(VehicleSurface, SandSlowsTheJeepRollingOrPulling) {
    const auto coast = [](Ground g) {
        SurfaceDrive d(g, g);
        d.roll_at(50);
        d.hold({0, 0, 0});
        d.seconds(3);
        return d.car->speed_kmh();
    };
    const auto pull = [](Ground g) {
        SurfaceDrive d(g, g);
        d.hold({1, 0, 0});
        d.seconds(8);
        return d.car->speed_kmh();
    };
    const float coast_road = coast(road), coast_sand = coast(sand);
    EXPECT_GT(coast_road, 25.0f) << "a road lets the jeep roll on";
    EXPECT_LT(coast_sand, coast_road - 12.0f) << "sand drags it down";
    EXPECT_GT(coast_sand, 0.0f) << "forward still: the drag never pushes it back";
    const float pull_road = pull(road), pull_sand = pull(sand);
    EXPECT_LT(pull_sand, pull_road - 8.0f) << "full throttle in sand is slower: leaving the road costs time";
    // Ground without a GroundSurface gives the tyres their own grip and no drag, as the road does.
    EXPECT_NEAR(coast(Ground{0, 0, false}), coast_road, 0.5f);
}

TEST(VehicleSurface, EachWheelFeelsTheGroundUnderItself) {
    const Ground grippy{1.0f, 0.02f};
    {
        SCOPED_TRACE("left wheels on ice, right wheels on the road");
        SurfaceDrive d(ice, grippy);
        // Set-up order: front left, front right, rear left, rear right.
        ASSERT_EQ(d.car->wheel_grip().size(), 4);
        const float grip[] = {0.15f, 1.0f, 0.15f, 1.0f};
        const float drag[] = {0.0f, 0.02f, 0.0f, 0.02f};
        for (int w = 0; w < 4; ++w) {
            EXPECT_FLOAT_EQ(d.car->wheel_grip()[w], grip[w]) << "wheel " << w;
            EXPECT_FLOAT_EQ(d.car->wheel_rolling_resistance()[w], drag[w]) << "wheel " << w;
        }
        // Braking hard, the gripping side holds back and the ice side runs on: it turns right.
        d.roll_at(50);
        d.hold({0, 0, 1});
        d.seconds(2);
        EXPECT_GT(d.turned(), 8.0f);
    }
    {
        SCOPED_TRACE("left wheels in sand, right wheels on the road");
        SurfaceDrive d(sand, road);
        d.roll_at(50);
        d.hold({0, 0, 0});
        d.seconds(2);
        EXPECT_LT(d.turned(), -3.0f) << "the sand pulls the jeep towards it";
    }
    {
        SCOPED_TRACE("a wheel leaving the ice for the road takes the road's grip");
        SurfaceDrive d(ice, road, -3.0f);
        EXPECT_FLOAT_EQ(d.car->wheel_grip()[1], 0.15f);
        d.hold({0.4f, 0.6f, 0});
        for (int f = 0; f < 600 && d.car->transform().position().x < 3.0f; ++f) d.seconds(1.0 / 60.0);
        ASSERT_GT(d.car->transform().position().x, 3.0f) << "it drove across";
        EXPECT_FLOAT_EQ(d.car->wheel_grip()[0], 1.0f);
        EXPECT_FLOAT_EQ(d.car->wheel_grip()[1], 1.0f);
    }
}

TEST(VehicleSurface, TheRaycastVehiclesRefuseAWheelOrVehicleTheyDoNotHave) {
    SurfaceDrive d(road, road);
    engine::RaycastVehicles& v = *d.world.physics().raycast_vehicles();
    GameObject& other = d.world.create_object("Other");
    const int id = v.add(other.add_component<engine::Rigidbody>(), d.car->setup());
    EXPECT_NO_THROW(v.set_wheel_grip(id, 3, {0.5f, 0.0f}));
    EXPECT_THROW(v.set_wheel_grip(id, 4, {}), engine::EngineError);
    v.remove(id);
    EXPECT_THROW(v.set_wheel_grip(id, 0, {}), engine::EngineError);
}

/// A terrain's GroundSurface with a road over it and a material whose second picture takes over
/// below 2 m (fully at 0) and on slopes past 0.3 (fully at 0.5).
class TerrainSurface : public ::testing::Test {
  protected:
    TerrainSurface() {
        engine::Log::get().set_echo(false);
        offroad::register_all_types(world.registry());
        engine::Material& look = world.assets().add<engine::Material>("Ground");
        look.blend_texture = "second.png";
        look.blend = {2, 0, 0.3f, 0.5f};
        GameObject& level = world.create_object("Level");
        route = &level.add_component<vehicle::VehicleRoute>();
        route->points = {{0, 0, 0}, {0, 0, 100}, {50, 0, 150}};
        route->road_width = 8;
        GameObject& terrain = world.create_object("Terrain", &level);
        terrain.add_component<engine::MeshRenderer>().material = engine::Ref<engine::Material>(&look);
        surface = &terrain.add_component<GroundSurface>();
        surface->grip = 0.6f;
        surface->rolling_resistance = 0.1f;
        surface->second_grip = 0.2f;
        surface->second_rolling_resistance = 0.0f;
        surface->road = engine::Ref<vehicle::VehicleRoute>(route);
        surface->road_grip = 1.0f;
        surface->road_rolling_resistance = 0.01f;
    }
    engine::World world{engine::make_null_services()};
    vehicle::VehicleRoute* route = nullptr;
    GroundSurface* surface = nullptr;
};

TEST_F(TerrainSurface, TheRoadItsGroundAndItsSecondGroundEachGiveTheirOwn) {
    const glm::vec3 flat{0, 1, 0};
    const glm::vec3 steep = glm::normalize(glm::vec3(1, 1, 0)); // slope 0.29: still the ground
    const glm::vec3 wall{1, 0, 0};
    struct Case {
        const char* where;
        glm::vec3 point, normal;
        float grip, drag;
    } cases[] = {
        {"on the road's line", {0, 5, 50}, flat, 1.0f, 0.01f},
        {"at the road's edge", {3.9f, 5, 50}, flat, 1.0f, 0.01f},
        {"on the road low down, where the ground beside it is second ground", {0, -3, 50}, flat, 1.0f, 0.01f},
        {"past the road's last point, within half its width", {53, 5, 152}, flat, 1.0f, 0.01f},
        {"just off the road", {4.1f, 5, 50}, flat, 0.6f, 0.1f},
        {"off the road on a slope the picture keeps", {20, 5, 50}, steep, 0.6f, 0.1f},
        {"halfway down the height ramp", {20, 1, 50}, flat, 0.4f, 0.05f},
        {"below it", {20, -1, 50}, flat, 0.2f, 0.0f},
        {"on a wall, high up", {20, 9, 50}, wall, 0.2f, 0.0f},
    };
    for (const Case& c : cases) {
        const engine::WheelGrip g = vehicle::ground_grip(&surface->game_object(), c.point, c.normal);
        EXPECT_NEAR(g.grip, c.grip, 1e-4f) << c.where;
        EXPECT_NEAR(g.rolling_resistance, c.drag, 1e-4f) << c.where;
    }
}

TEST_F(TerrainSurface, WithoutARoadAPictureOrValuesTheGroundGivesWhatItCan) {
    const glm::vec3 low{0, -1, 50}, flat{0, 1, 0};
    surface->second_grip = -1; // unset: the second ground is the ground
    surface->second_rolling_resistance = -1;
    surface->road = {};
    engine::WheelGrip g = vehicle::ground_grip(&surface->game_object(), low, flat);
    EXPECT_FLOAT_EQ(g.grip, 0.6f) << "no road, and the second ground as the first";
    EXPECT_FLOAT_EQ(g.rolling_resistance, 0.1f);
    surface->game_object().get_component<engine::MeshRenderer>()->material = {};
    surface->second_grip = 0.2f;
    EXPECT_FLOAT_EQ(vehicle::ground_grip(&surface->game_object(), low, flat).grip, 0.6f) << "no picture to follow";
    surface->set_enabled(false);
    g = vehicle::ground_grip(&surface->game_object(), low, flat);
    EXPECT_FLOAT_EQ(g.grip, 1.0f) << "a switched-off surface gives the tyres their own grip";
    EXPECT_FLOAT_EQ(g.rolling_resistance, 0.0f);
    g = vehicle::ground_grip(nullptr, low, flat);
    EXPECT_FLOAT_EQ(g.grip, 1.0f) << "in the air";
    EXPECT_FLOAT_EQ(g.rolling_resistance, 0.0f);
}

} // namespace
