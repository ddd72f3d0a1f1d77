// Vehicle recovery on the real physics: a jeep on a flat terrain with a bending route. On its roof
// or under the ground it is set down at the last route point it passed; held on the throttle with no
// headway along the route (pinned against a wall, rocking on what it is caught on, sliding across
// the road) a few metres behind where it was caught; always upright, at rest and facing along the
// route, the picture dipping to black around the move. Standing, braking, creeping along the route
// or frozen by the game it is left alone; without a route it goes back to where it last stood on
// its wheels.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/game_setup.h"
#include "backends/bullet/bullet_physics.h"
#include "backends/null/null_services.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/terrain_height.h"
#include "vehicle/recovery_fade.h"
#include "vehicle/vehicle_controller.h"
#include "vehicle/vehicle_recovery.h"
#include "vehicle/vehicle_route.h"

using engine::GameObject;
using vehicle::DriverInput;
using vehicle::VehicleController;
using vehicle::VehicleRecovery;

namespace {

engine::Services bullet_services() {
    engine::Services s = engine::make_null_services();
    s.physics = std::make_unique<bullet::BulletPhysics>();
    return s;
}

// The terrain's surface: a flat heightfield 400 m across whose samples read 0.1 of its 10 m.
constexpr float ground_y = 1.0f;

/// A jeep settled at the start of a route that runs north 20 m and then bends north-east.
class RecoveryTest : public ::testing::Test {
  protected:
    RecoveryTest() {
        engine::Log::get().set_echo(false);
        engine::Log::get().clear();
        offroad::register_all_types(world.registry());
        GameObject& terrain = world.create_object("Terrain");
        terrain.set_active(false);
        auto& field = terrain.add_component<engine::Collider>();
        field.shape = engine::ColliderShape::heightfield;
        field.size = {400, 10, 400};
        field.heights = engine::List<float>(std::vector<float>(9, 0.1f));
        field.heightfield_columns = 3;
        terrain.set_active(true);

        GameObject& level = world.create_object("Level");
        route = &level.add_component<vehicle::VehicleRoute>();
        route->points = {{0, ground_y, 0},   {0, ground_y, 10},  {0, ground_y, 20},
                         {10, ground_y, 30}, {20, ground_y, 40}, {30, ground_y, 50}};

        GameObject& o = world.create_object("Car");
        o.set_active(false);
        o.transform().set_position({0, ground_y + 1.2f, 0});
        body = &o.add_component<engine::Rigidbody>();
        body->mass = 1400;
        o.add_component<engine::Collider>().size = {2, 1.6f, 4.4f};
        car = &o.add_component<VehicleController>();
        recovery = &o.add_component<VehicleRecovery>();
        o.set_active(true);
        seconds(2); // settle on the springs
    }
    ~RecoveryTest() override { engine::Log::get().set_echo(true); }

    engine::World world{bullet_services()};
    vehicle::VehicleRoute* route = nullptr;
    engine::Rigidbody* body = nullptr;
    VehicleController* car = nullptr;
    VehicleRecovery* recovery = nullptr;

    void seconds(double s) {
        for (int i = 0, n = int(std::lround(s * 60)); i < n; ++i) world.frame(1.0 / 60.0);
    }
    void hold(DriverInput input) {
        car->override_input = input;
        car->overridden = true;
    }
    engine::Transform& pose() { return car->transform(); }
    /// Puts the jeep at `at`, turned `roll` degrees about its length and heading `yaw`, at rest.
    void place(glm::vec3 at, float roll = 0.0f, float yaw = 0.0f) {
        pose().set_position(at);
        pose().set_euler_angles({0, yaw, roll});
        body->set_velocity(glm::vec3(0.0f));
        body->set_angular_velocity(glm::vec3(0.0f));
    }
    /// True when a line logged since the test began contains `text`.
    static bool logged(const std::string& text) {
        for (const auto& line : engine::Log::get().lines())
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
    /// How black the recovery's fade has the picture now; 0 with no fade running.
    float fade() {
        GameObject* o = world.find("RecoveryFade");
        auto* f = o ? o->get_component<vehicle::RecoveryFade>() : nullptr;
        return f ? f->alpha() : 0.0f;
    }
    /// Runs frames until the jeep has been set down `n` times, at most `limit` seconds; the
    /// seconds that took.
    double until_recoveries(int n, double limit) {
        int frames = 0;
        while (recovery->recoveries() < n && frames < limit * 60) {
            seconds(1.0 / 60.0);
            ++frames;
        }
        return frames / 60.0;
    }
    /// The jeep stands upright and still on its wheels at route point `k`, facing along the route.
    void expect_set_down_at(int k) { expect_set_down_at(route->points[k], k); }
    /// The same at the point `p` on the route's segment from point `k`.
    void expect_set_down_at(glm::vec3 p, int k) {
        SCOPED_TRACE("at route point " + std::to_string(k));
        const glm::vec3 ahead = glm::normalize(route->points[k + 1] - route->points[k]);
        EXPECT_NEAR(pose().position().x, p.x, 0.3f);
        EXPECT_NEAR(pose().position().z, p.z, 0.3f);
        EXPECT_GT(pose().up().y, 0.99f);
        EXPECT_GT(glm::dot(pose().forward(), ahead), 0.99f);
        EXPECT_LT(glm::length(body->velocity), 0.2f);
        EXPECT_EQ(car->wheels_on_ground(), 4);
    }
};

TEST_F(RecoveryTest, OnItsRoofThreeSecondsItIsSetUprightAtTheLastRoutePointAtRest) {
    seconds(1);
    place({5, ground_y + 2.5f, 25}, 180); // past point 2, on the bend towards point 3
    seconds(2.9);
    EXPECT_EQ(recovery->recoveries(), 0) << "2.9 s on its roof is not yet 3";
    EXPECT_LT(pose().up().y, -0.9f);
    EXPECT_EQ(recovery->last_route_point(), 2);
    EXPECT_EQ(fade(), 0.0f);
    // The next tenth of a second makes it 3 s: the picture starts going black, and once it is
    // black, a quarter of a second on, the jeep is moved.
    for (int f = 0; f < 8 && !recovery->fading(); ++f) seconds(1.0 / 60.0);
    ASSERT_TRUE(recovery->fading());
    EXPECT_EQ(recovery->recoveries(), 0);
    seconds(0.2);
    EXPECT_GT(fade(), 0.6f);
    EXPECT_LT(pose().up().y, -0.9f) << "still on its roof while the picture darkens";
    EXPECT_LT(until_recoveries(1, 0.1), 0.1);
    ASSERT_EQ(recovery->recoveries(), 1);
    EXPECT_GT(fade(), 0.9f) << "black as it moves";
    EXPECT_LT(glm::length(body->velocity), 0.5f) << "set down at rest";
    EXPECT_LT(glm::length(body->angular_velocity), 0.1f);
    EXPECT_TRUE(logged("(on its side or roof)"));
    seconds(0.2);
    EXPECT_LT(fade(), 0.4f) << "coming back";
    seconds(2);
    EXPECT_FALSE(world.find("RecoveryFade")) << "the fade is over and gone";
    expect_set_down_at(2);
    EXPECT_EQ(recovery->recoveries(), 1);
}

TEST_F(RecoveryTest, OnItsSideCountsAsWell) {
    place({0, ground_y + 2.0f, 12}, 90);
    seconds(3.4);
    EXPECT_EQ(recovery->recoveries(), 1);
    seconds(2);
    expect_set_down_at(1);
}

TEST_F(RecoveryTest, ThrottleHeldAgainstAWallSixSecondsIsSetBackOnTheRoadBehindIt) {
    GameObject& wall = world.create_object("Wall");
    wall.set_active(false);
    wall.transform().set_position({0, ground_y + 2, 16});
    wall.add_component<engine::Collider>().size = {30, 4, 1};
    wall.set_active(true);
    hold({1, 0, 0});
    std::vector<glm::vec3> track; // where it was each frame
    while (recovery->recoveries() == 0 && track.size() < 20 * 60) {
        track.push_back(pose().position());
        seconds(1.0 / 60.0);
    }
    ASSERT_EQ(recovery->recoveries(), 1) << "still pinned after 20 s";
    EXPECT_TRUE(logged("(no headway with the throttle held): set down on the route"));
    // From the last frame it was 3 m short of where it was pinned, 6 s and the fade went by.
    const glm::vec3 pinned = track.back();
    size_t last_moved = track.size() - 1;
    while (last_moved > 0 && pinned.z - track[last_moved].z < 3.0f) --last_moved;
    const double pinned_for = double(track.size() - last_moved) / 60.0;
    EXPECT_GT(pinned_for, 6.0);
    EXPECT_LT(pinned_for, 6.5);
    EXPECT_GT(pinned.z, 12.0f) << "it reached the wall";
    hold({0, 0, 1});
    seconds(2);
    expect_set_down_at({0, ground_y, pinned.z - recovery->set_back_metres}, 1);
}

/// A way of making no headway while moving: the jeep's place at each moment, and whether that
/// counts as headway.
struct Wander {
    const char* name;
    glm::vec3 (*at)(double seconds);
    bool headway;
};

// Rocking on a log it is high-centred on, the jeep moves back and forth all the time, which once
// counted as headway for good: it is headway along the route that counts, either way.
TEST_F(RecoveryTest, MovingWithoutHeadwayAlongTheRouteIsNoHeadway) {
    const Wander wanders[] = {
        {"rocking 2.5 m to and fro along the route",
         [](double t) { return glm::vec3(0, ground_y + 1.2f, 8.0f + 1.25f * float(std::sin(t * 6.0))); }, false},
        {"sliding 6 m to and fro across the road",
         [](double t) { return glm::vec3(3.0f * float(std::sin(t * 2.0)), ground_y + 1.2f, 8.0f); }, false},
        {"creeping on along the route at 0.6 m/s",
         [](double t) { return glm::vec3(0, ground_y + 1.2f, 2.0f + 0.6f * float(t)); }, true},
        {"backing along the route at 0.6 m/s",
         [](double t) { return glm::vec3(0, ground_y + 1.2f, 10.0f - 0.6f * float(t)); }, true},
    };
    int count = 0;
    for (const Wander& w : wanders) {
        SCOPED_TRACE(w.name);
        hold({}); // a fresh count: off the throttle for a step
        seconds(1.0 / 60.0);
        hold({1, 0, 0});
        const float along = w.at(0.0).z;
        float caught_at = -1.0f;
        for (int f = 0; f < 12 * 60 && recovery->recoveries() == count; ++f) {
            place(w.at(f / 60.0));
            caught_at = recovery->route_progress();
            seconds(1.0 / 60.0);
        }
        if (w.headway) {
            EXPECT_EQ(recovery->recoveries(), count) << "set down though it made headway";
            continue;
        }
        ASSERT_EQ(recovery->recoveries(), ++count) << "moving without headway for 12 s was left alone";
        EXPECT_NEAR(caught_at, along, 3.0f);
        hold({0, 0, 1});
        seconds(2);
        expect_set_down_at({0, ground_y, caught_at - recovery->set_back_metres}, 0);
    }
}

TEST_F(RecoveryTest, StandingOrBrakingWithoutThrottleIsLeftAlone) {
    place({0, ground_y + 1.2f, 5}); // between route points, where a recovery would show
    seconds(2);
    for (const DriverInput input : {DriverInput{}, DriverInput{0, 0, 1}, DriverInput{0, 1, 0}}) {
        hold(input);
        const glm::vec3 at = pose().position();
        seconds(12);
        EXPECT_EQ(recovery->recoveries(), 0);
        EXPECT_LT(glm::length(pose().position() - at), 0.2f);
    }
}

TEST_F(RecoveryTest, FrozenByTheGameItIsLeftAloneWhateverItsPose) {
    body->set_kinematic(true); // as the goal freezes it
    hold({1, 0, 0});
    place({3, ground_y - 3.0f, 25}, 180); // on its roof, under the ground, throttle held
    const glm::vec3 at = pose().position();
    seconds(6);
    EXPECT_EQ(recovery->recoveries(), 0);
    EXPECT_EQ(pose().position(), at);
    body->set_kinematic(false);
    seconds(2.0 / 60.0);
    EXPECT_EQ(recovery->recoveries(), 1) << "released, it is recovered";
}

TEST_F(RecoveryTest, UnderTheGroundOrOffTheWorldItIsSetBackAtOnce) {
    struct Case {
        const char* name;
        glm::vec3 at;
        const char* why;
        int point;
    };
    const Case cases[] = {
        {"under the terrain beside the bend", {5, ground_y - 2.0f, 25}, "(below the terrain)", 2},
        {"beyond the rim, below it", {260, -6, 25}, "(fell off the terrain)", 2},
    };
    int count = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Last seen near point 2, so that is the point it passed.
        place({5, ground_y + 1.2f, 25});
        seconds(1);
        ASSERT_EQ(recovery->last_route_point(), 2);
        engine::Log::get().clear();
        place(c.at);
        seconds(2.0 / 60.0);
        EXPECT_EQ(recovery->recoveries(), ++count);
        EXPECT_TRUE(logged(c.why));
        seconds(2);
        expect_set_down_at(c.point);
    }
}

TEST_F(RecoveryTest, FallingOffTheRimEndsWithinAFewSeconds) {
    hold({0, 0, 0});
    place({190, ground_y + 1.2f, 0}, 0, 90); // near the terrain's edge, facing it
    seconds(1);
    body->set_velocity({15, 0, 0}); // driving off it
    seconds(3);
    EXPECT_EQ(recovery->recoveries(), 1);
    EXPECT_GT(pose().position().y, ground_y);
    EXPECT_NEAR(pose().position().x, 0.0f, 0.5f) << "back at the route's start";
}

TEST_F(RecoveryTest, WithoutARouteOrGroundItGoesBackToWhereItLastStoodOnItsWheels) {
    route->game_object().set_active(false);
    hold({0.6f, 0, 0});
    seconds(2);
    hold({0, 0, 1});
    seconds(2);
    const glm::vec3 stood = pose().position();
    ASSERT_GT(stood.z, 3.0f);
    // With no terrain known either, only a long fall tells it left the world.
    GameObject& terrain = *world.find("Terrain");
    terrain.set_active(false);
    place({stood.x, stood.y - 25.0f, stood.z + 30});
    seconds(2.0 / 60.0);
    EXPECT_EQ(recovery->recoveries(), 0) << "25 m below where it stood could still be a valley";
    place({stood.x, stood.y - 31.0f, stood.z + 30});
    seconds(2.0 / 60.0);
    ASSERT_EQ(recovery->recoveries(), 1);
    EXPECT_TRUE(logged("(fell below the world): set down where it last stood on its wheels"));
    terrain.set_active(true);
    seconds(2);
    EXPECT_NEAR(pose().position().x, stood.x, 0.3f);
    EXPECT_NEAR(pose().position().z, stood.z, 0.3f);
    EXPECT_GT(pose().up().y, 0.99f);
    EXPECT_GT(pose().forward().z, 0.99f) << "facing the way it stood";
}

TEST_F(RecoveryTest, AVehicleThatNeverFoundGroundFallsBackToWhereItWasPutNotForEver) {
    route->game_object().set_active(false);
    world.find("Terrain")->set_active(false);
    GameObject& o = world.create_object("Drop");
    o.set_active(false);
    o.transform().set_position({0, 50, 0});
    o.add_component<engine::Rigidbody>().mass = 1000;
    o.add_component<engine::Collider>();
    auto& drop = o.add_component<VehicleRecovery>();
    o.set_active(true);
    float lowest = 50.0f;
    for (int f = 0; f < 10 * 60; ++f) {
        seconds(1.0 / 60.0);
        lowest = std::min(lowest, o.transform().position().y);
    }
    EXPECT_GE(drop.recoveries(), 2);
    EXPECT_GT(lowest, 50.0f - drop.fall_metres - 2.0f);
    EXPECT_TRUE(logged("'Drop' (fell below the world)"));
}

TEST(TerrainHeight, ReadsTheSamplesAsThePhysicsLaysThemOut) {
    engine::World world{engine::make_null_services()};
    GameObject& o = world.create_object("Terrain");
    o.transform().set_position({100, 2, -50});
    auto& c = o.add_component<engine::Collider>();
    c.shape = engine::ColliderShape::heightfield;
    c.size = {20, 10, 40}; // 3 columns 10 m apart across x, 2 rows 40 m apart along z
    c.heights = {0.0f, 0.5f, 1.0f, 0.2f, 0.2f, 0.2f};
    c.heightfield_columns = 3;
    struct Case {
        const char* name;
        glm::vec3 at;
        bool over;
        float height;
    };
    const Case cases[] = {
        {"-X -Z corner", {90, 0, -70}, true, 2.0f},
        {"+X -Z corner", {110, 0, -70}, true, 12.0f},
        {"middle of the first row", {100, 0, -70}, true, 7.0f},
        {"second row", {95, 0, -30}, true, 4.0f},
        {"half way between rows at the middle", {100, 0, -50}, true, 5.5f},
        {"beyond +X", {110.5f, 0, -50}, false, 0.0f},
        {"beyond -Z", {100, 0, -71}, false, 0.0f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        float h = -1.0f;
        EXPECT_EQ(engine::terrain_height(c, k.at, h), k.over);
        if (k.over) {
            EXPECT_NEAR(h, k.height, 1e-4f);
        }
    }
    float base = 0.0f;
    EXPECT_TRUE(engine::terrain_base(c, base));
    EXPECT_FLOAT_EQ(base, 2.0f);
    c.shape = engine::ColliderShape::box;
    EXPECT_FALSE(engine::terrain_height(c, {100, 0, -50}, base)) << "a box is no terrain";
}

} // namespace

/// A way to lose the jeep: what is done to it, and what the test calls it.
struct LoseCase {
    const char* name;
    void (*lose)(engine::Rigidbody& body, engine::Transform& pose);
};

/// Names the case in a failure message.
void PrintTo(const LoseCase& c, std::ostream* os) { *os << c.name; }

class LostRecoveryTest : public RecoveryTest, public ::testing::WithParamInterface<LoseCase> {};

// A vehicle the physics lost (an absurd spin turned its position into NaN) once stayed lost without
// a word: NaN answers none of the other tests, and the wheels, turned by NaN, lost it again each step
// after it was put back. It is set down at once, with one error line, and stays down.
TEST_P(LostRecoveryTest, APositionThatIsNoLongerANumberIsPutBackWithOneError) {
    place({0, ground_y + 1.2f, 12});
    seconds(1);
    engine::Log::get().clear();
    GetParam().lose(*body, pose());
    seconds(0.5);
    EXPECT_EQ(recovery->recoveries(), 1);
    EXPECT_EQ(engine::Log::get().count(engine::LogLevel::error), 1u);
    EXPECT_TRUE(logged("Vehicle 'Car' lost its position (not a finite number): set down at route point 1"));
    seconds(2);
    expect_set_down_at(1);
    EXPECT_TRUE(std::isfinite(car->speed_kmh()));
    EXPECT_EQ(recovery->recoveries(), 1);
}

constexpr float not_a_number = std::numeric_limits<float>::quiet_NaN();
INSTANTIATE_TEST_SUITE_P(Ways, LostRecoveryTest,
                         ::testing::Values(LoseCase{"SpinOf1e38",
                                                    [](engine::Rigidbody& b, engine::Transform&) {
                                                        b.set_angular_velocity({1e38f, 0, 0});
                                                    }},
                                           LoseCase{"PositionOfNaN",
                                                    [](engine::Rigidbody&, engine::Transform& pose) {
                                                        pose.set_position({not_a_number, ground_y + 1.2f, 12});
                                                    }},
                                           LoseCase{"RotationOfNaN",
                                                    [](engine::Rigidbody&, engine::Transform& pose) {
                                                        pose.set_rotation(glm::quat(not_a_number, 0, 0, 0));
                                                    }}),
                         [](const ::testing::TestParamInfo<LoseCase>& param) {
                             return std::string(param.param.name);
                         });
