// The vehicle's sound, spray and tracks on the real physics, headless: the engine note's pitch as
// the silent sound device has it, the skid, the crunch and the knock, the spray thrown on loose
// ground only (not where it turns to ice, nor on the road), never past its cap, and the tracks left
// in soft ground only, fading with time and length. Ranges, not exact floats.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/game_setup.h"
#include "backends/bullet/bullet_physics.h"
#include "backends/null/null_audio_out.h"
#include "backends/null/null_services.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component_cast.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_set.h"
#include "engine/scene/asset_registry.h"
#include "vehicle/engine_note.h"
#include "vehicle/ground_surface.h"
#include "vehicle/tyre_sound.h"
#include "vehicle/vehicle_controller.h"
#include "vehicle/vehicle_route.h"
#include "vehicle/vehicle_sound.h"
#include "vehicle/wheel_spray.h"
#include "vehicle/wheel_tracks.h"

using engine::AudioSource;
using engine::GameObject;
using vehicle::DriverInput;

namespace {

engine::Services bullet_services(engine::NullBackends* nulls) {
    engine::Services s = engine::make_null_services(nulls);
    s.physics = std::make_unique<bullet::BulletPhysics>();
    return s;
}

/// A jeep as the scenes build one, with its four sound sources, its sound and its spray, on a
/// flat floor 4 km across that is loose ground or hard, and a wall far ahead.
class FeelTest : public ::testing::Test {
  protected:
    /// Where the wall's near face stands.
    static constexpr float wall_z = 599.0f;
    explicit FeelTest(bool loose_floor = true) : world(bullet_services(&nulls)) {
        engine::Log::get().set_echo(false);
        offroad::register_all_types(world.registry());
        engine_clip = &world.assets().add<engine::AudioClip>("Engine");
        for (const char* name : {"EngineLoad", "Tyres", "SnowTyres", "Skid", "Knock", "Wind", "Landing"})
            world.assets().add<engine::AudioClip>(name);
        dust = &world.assets().add<engine::Material>("Dust");
        dust->color = {0.8f, 0.6f, 0.4f, 0.6f};

        GameObject& floor = world.create_object("Floor");
        floor.set_active(false);
        floor.transform().set_position({0, -0.5f, 0});
        floor.add_component<engine::Collider>().size = {4000, 1, 4000};
        if (loose_floor) {
            ground = &floor.add_component<vehicle::GroundSurface>();
            ground->spray = engine::Ref<engine::Material>(dust);
        }
        floor.set_active(true);

        GameObject& wall = world.create_object("Wall");
        wall.set_active(false);
        wall.transform().set_position({0, 1, wall_z + 1});
        wall.add_component<engine::Collider>().size = {40, 4, 2};
        wall.set_active(true);

        GameObject& o = world.create_object("Car");
        o.set_active(false);
        o.transform().set_position({0, 1.2f, 0});
        o.add_component<engine::Rigidbody>().mass = 1400;
        o.add_component<engine::Collider>().size = {2, 1.6f, 4.4f};
        car = &o.add_component<vehicle::VehicleController>();
        sound = &o.add_component<vehicle::VehicleSound>();
        sound->engine = source(o, "Engine", true, true);
        sound->tyres = source(o, "Tyres", true, false);
        sound->skid = source(o, "Skid", true, false);
        sound->knock = source(o, "Knock", false, false);
        sound->engine_load = source(o, "EngineLoad", true, false);
        sound->snow_tyres = source(o, "SnowTyres", true, false);
        sound->wind = source(o, "Wind", true, false);
        sound->landing = source(o, "Landing", false, false);
        spray = &o.add_component<vehicle::WheelSpray>();
        o.set_active(true);
        seconds(2); // settle on the springs
    }
    ~FeelTest() override { engine::Log::get().set_echo(true); }

    /// A sound source of that clip on a child of the car.
    engine::Ref<AudioSource> source(GameObject& car_object, const std::string& clip, bool loop, bool on_awake) {
        GameObject& s = world.create_object(clip, &car_object);
        auto& a = s.add_component<AudioSource>();
        a.clip = engine::Ref<engine::AudioClip>(world.assets().find<engine::AudioClip>(clip));
        a.loop = loop;
        a.play_on_awake = on_awake;
        return engine::Ref<AudioSource>(a);
    }
    /// Runs `s` seconds of frames.
    void seconds(double s) {
        for (int i = 0, n = int(std::lround(s * 60)); i < n; ++i) world.frame(1.0 / 60.0);
    }
    /// Holds those inputs from now on.
    void hold(DriverInput input) {
        car->override_input = input;
        car->overridden = true;
    }
    /// Drives straight on until the speed is reached (or 30 s went by).
    void reach(float kmh) {
        hold({1, 0, 0});
        while (car->speed_kmh() < kmh && world.time().time() < 30) seconds(1.0 / 60.0);
    }
    /// The engine's pitch as the sound device plays it (-1 when silent).
    float device_pitch() {
        for (const auto& p : nulls.audio->played())
            if (p.clip == "Engine" && nulls.audio->voice_pitch(p.voice) > 0)
                return nulls.audio->voice_pitch(p.voice);
        return -1.0f;
    }
    /// How often the knock was started.
    int knocks() { return started("Knock"); }
    /// How often that clip was started.
    int started(const std::string& clip) {
        return static_cast<int>(std::count_if(nulls.audio->played().begin(), nulls.audio->played().end(),
                                              [&](const auto& p) { return p.clip == clip; }));
    }
    /// The car's rigid body.
    engine::Rigidbody& body() { return car->game_object().require_component<engine::Rigidbody>(); }
    /// Throws the body sideways as a slide would.
    void shove_sideways(float metres_per_second) {
        body().set_velocity(body().velocity + car->transform().right() * metres_per_second);
    }

    engine::NullBackends nulls;
    engine::World world;
    engine::AudioClip* engine_clip = nullptr;
    engine::Material* dust = nullptr;
    vehicle::VehicleController* car = nullptr;
    vehicle::VehicleSound* sound = nullptr;
    vehicle::WheelSpray* spray = nullptr;
    vehicle::GroundSurface* ground = nullptr;
};

/// The same jeep on hard ground.
class HardGroundFeelTest : public FeelTest {
  protected:
    HardGroundFeelTest() : FeelTest(false) {}
};

} // namespace

TEST_F(FeelTest, WheelsReportTheGroundUnderThemAndTheirGrip) {
    engine::VehicleState at_rest = car->state();
    ASSERT_EQ(at_rest.wheel_ground.size(), 4u);
    for (size_t w = 0; w < 4; ++w) {
        EXPECT_EQ(at_rest.wheel_ground[w].get(), world.find("Floor")) << w;
        EXPECT_FLOAT_EQ(at_rest.wheel_slip[w], 0.0f) << w;
    }
    reach(40);
    shove_sideways(9);
    seconds(2.0 / 60.0); // the step that slides, then the one that reads it
    const engine::VehicleState sliding = car->state();
    EXPECT_GT(*std::max_element(sliding.wheel_slip.begin(), sliding.wheel_slip.end()), 0.3f)
        << "the tyres cannot hold a sideways shove";

    car->transform().set_position(car->transform().position() + glm::vec3(0, 20, 0));
    seconds(2.0 / 60.0);
    const engine::VehicleState flying = car->state();
    for (size_t w = 0; w < 4; ++w) {
        EXPECT_EQ(flying.wheel_ground[w].get(), nullptr) << w;
        EXPECT_FLOAT_EQ(flying.wheel_slip[w], 0.0f) << w;
    }
}

TEST_F(FeelTest, EnginePitchClimbsThroughTheGearsAndFallsBackToIdle) {
    ASSERT_GT(device_pitch(), 0.0f) << "the engine note plays from the start";
    EXPECT_NEAR(device_pitch(), sound->idle_pitch, 0.1f) << "idling at rest";

    hold({1, 0, 0});
    float peak = device_pitch(), before = peak, highest = 0.0f, lowest_past_20 = 10.0f;
    bool falling = false;
    int shifts = 0;
    float at_20 = -1.0f, at_60 = -1.0f;
    for (int f = 0; f < 60 * 20; ++f) {
        seconds(1.0 / 60.0);
        const float now = device_pitch();
        EXPECT_FLOAT_EQ(now, sound->engine->pitch) << "the device plays the source's pitch";
        // A change up is a fall of more than 0.3 from the last peak; it counts once, until the
        // note climbs again.
        if (falling && now > before) falling = false;
        peak = falling ? now : std::max(peak, now);
        if (!falling && now < peak - 0.3f) {
            ++shifts;
            falling = true;
        }
        before = now;
        highest = std::max(highest, now);
        if (car->speed_kmh() >= 20) lowest_past_20 = std::min(lowest_past_20, now);
        if (at_20 < 0 && car->speed_kmh() >= 20) at_20 = now;
        if (at_60 < 0 && car->speed_kmh() >= 60) at_60 = now;
    }
    ASSERT_GT(at_60, 0.0f) << "reached 60 km/h";
    EXPECT_GT(at_20, sound->idle_pitch + 0.3f) << "the note rises with the engine's speed";
    EXPECT_GE(shifts, 2) << "the note drops at each change up";
    EXPECT_LE(shifts, 3);
    EXPECT_GT(highest, 0.8f * sound->redline_pitch);
    EXPECT_LE(highest, sound->redline_pitch + 1e-4f);
    EXPECT_GT(lowest_past_20, sound->idle_pitch + 0.3f) << "under way it never sinks to idle";

    hold({0, 0, 1});
    seconds(6);
    EXPECT_LT(std::abs(car->speed_kmh()), 1.0f);
    EXPECT_NEAR(device_pitch(), sound->idle_pitch, 0.1f) << "back to idle once stopped";
}

TEST(EngineSpeed, RevsWithTheThrottleWhenTheWheelsHaveNoHold) {
    // At rest in gear, the throttle revs against the converter; in the air it revs freely.
    EXPECT_LT(vehicle::engine_speed(0, 95, 0, 4, 0), 0.1f);
    EXPECT_NEAR(vehicle::engine_speed(0, 95, 1, 4, 0), 0.35f, 0.01f);
    EXPECT_GT(vehicle::engine_speed(30, 95, 1, 0, 0), 0.9f);
    EXPECT_GT(vehicle::engine_speed(30, 95, 1, 4, 1), 0.9f) << "spinning wheels rev like no ground";
    EXPECT_LT(vehicle::engine_speed(30, 95, 0, 0, 0), 0.9f) << "no throttle, no free revs";
    EXPECT_FLOAT_EQ(vehicle::engine_speed(200, 95, 1, 4, 0), 1.0f) << "the limiter holds";
    EXPECT_FLOAT_EQ(vehicle::engine_speed(-20, 95, 0, 4, 0), vehicle::engine_speed(20, 95, 0, 4, 0))
        << "reverse sounds like forward";
    // A body the physics lost reads a speed of NaN until it is put back: heard as standstill, not
    // a gear picked from NaN.
    EXPECT_FLOAT_EQ(vehicle::engine_speed(std::numeric_limits<float>::quiet_NaN(), 95, 1, 4, 0),
                    vehicle::engine_speed(0, 95, 1, 4, 0));
}

TEST_F(FeelTest, SkidStartsWhenTheBodySlidesAndStopsOnceItGrips) {
    reach(40);
    seconds(1);
    EXPECT_FALSE(sound->skid->is_playing()) << "straight driving does not skid";
    EXPECT_TRUE(sound->tyres->is_playing()) << "loose ground crunches under rolling tyres";
    EXPECT_GT(sound->tyres->volume, 0.0f);

    shove_sideways(7);
    seconds(0.1);
    EXPECT_TRUE(sound->skid->is_playing()) << "slip " << sound->slip();
    EXPECT_GT(sound->skid->volume, 0.0f);

    hold({0, 0, 1});
    seconds(5);
    EXPECT_FALSE(sound->skid->is_playing()) << "gripping again";
    EXPECT_FALSE(sound->tyres->is_playing()) << "standing still";
}

TEST_F(HardGroundFeelTest, HardGroundDoesNotCrunchButStillSkids) {
    reach(40);
    seconds(1);
    EXPECT_FALSE(sound->tyres->is_playing());
    shove_sideways(7);
    seconds(0.1);
    EXPECT_TRUE(sound->skid->is_playing());
}

// The note through the four gears of a jeep with a top speed of 100 km/h, no throttle: each gear
// covers a quarter of the range, the revs climb through it and drop at the change up.
TEST(EngineNote, RevsClimbThroughEachGearAndDropAtTheChangeUp) {
    struct Row {
        float kmh;
        int gear;
        float low, high; // the engine speed, 0 idle to 1 the limiter
    };
    for (const Row& r : {Row{0, 1, 0.0f, 0.01f}, Row{12.5f, 1, 0.45f, 0.55f}, Row{24.9f, 1, 0.97f, 1.0f},
                         Row{25.1f, 2, 0.38f, 0.40f}, Row{37.5f, 2, 0.65f, 0.73f}, Row{50.1f, 3, 0.38f, 0.40f},
                         Row{74.9f, 3, 0.97f, 1.0f}, Row{75.1f, 4, 0.38f, 0.40f}, Row{99, 4, 0.96f, 1.0f},
                         Row{140, 4, 1.0f, 1.0f}, Row{-30, 2, 0.45f, 0.55f}}) {
        SCOPED_TRACE(r.kmh);
        EXPECT_EQ(vehicle::engine_gear(r.kmh, 100), r.gear);
        const float revs = vehicle::engine_speed(r.kmh, 100, 0, 4, 0);
        EXPECT_GE(revs, r.low);
        EXPECT_LE(revs, r.high);
    }
    // Climbing within a gear, falling at each change.
    float last = -1;
    for (float kmh = 1; kmh < 100; kmh += 1) {
        const float revs = vehicle::engine_speed(kmh, 100, 0, 4, 0);
        if (vehicle::engine_gear(kmh, 100) == vehicle::engine_gear(kmh - 1, 100))
            EXPECT_GT(revs, last) << kmh;
        else
            EXPECT_LT(revs, last) << kmh;
        last = revs;
    }
}

TEST(TyreSound, EachGroundNameChoosesItsLoopAndAnyOtherIsGravel) {
    using vehicle::TyreSound;
    for (const auto& [name, sound] : {std::pair{"gravel", TyreSound::gravel},
                                      {"snow", TyreSound::snow},
                                      {"sand", TyreSound::sand},
                                      {"mud", TyreSound::mud},
                                      {"", TyreSound::gravel},
                                      {"ice", TyreSound::gravel},
                                      {"Snow", TyreSound::gravel}})
        EXPECT_EQ(vehicle::tyre_sound_named(name), sound) << '"' << name << '"';
}

TEST_F(FeelTest, EachGroundPlaysItsOwnTyreLoopAndAMissingOneFallsBackToTheCrunch) {
    ground->sound = "snow";
    reach(40);
    seconds(0.2);
    EXPECT_TRUE(sound->snow_tyres->is_playing());
    EXPECT_GT(sound->snow_tyres->volume, 0.1f);
    EXPECT_FALSE(sound->tyres->is_playing()) << "no gravel under the wheels";

    ground->sound = "mud"; // this jeep has no mud loop
    seconds(0.2);
    EXPECT_FALSE(sound->snow_tyres->is_playing());
    EXPECT_TRUE(sound->tyres->is_playing());
}

TEST_F(FeelTest, LoadLayerOpensWithTheThrottleAndTheWindRisesWithSpeed) {
    ASSERT_TRUE(sound->engine_load->is_playing()) << "the load layer runs beside the idle layer";
    EXPECT_LT(sound->engine_load->volume, 0.02f) << "idling: no load";
    EXPECT_FALSE(sound->wind->is_playing()) << "no wind standing still";
    const float idle_volume = sound->engine->volume;

    hold({1, 0, 0});
    seconds(1);
    EXPECT_GT(sound->load(), 0.9f);
    EXPECT_GT(sound->engine_load->volume, sound->engine->volume) << "the load layer leads under throttle";
    EXPECT_FLOAT_EQ(sound->engine_load->pitch, sound->engine->pitch) << "both layers at one pitch";

    reach(45);
    ASSERT_TRUE(sound->wind->is_playing());
    const float wind_at_45 = sound->wind->volume, pitch_at_45 = sound->wind->pitch;
    reach(80);
    EXPECT_GT(sound->wind->volume, wind_at_45);
    EXPECT_GT(sound->wind->pitch, pitch_at_45);

    hold({0, 0, 1});
    seconds(6);
    EXPECT_LT(sound->load(), 0.05f);
    EXPECT_FALSE(sound->wind->is_playing());
    EXPECT_NEAR(sound->engine->volume, idle_volume, 0.02f) << "back to the idle burble";

    sound->engine->set_enabled(false); // the P key switching the engine off
    seconds(0.1);
    EXPECT_FALSE(sound->engine_load->is_playing()) << "switching the engine off silences both layers";
}

TEST_F(FeelTest, LandingThudsAfterAJumpNotAfterAHop) {
    struct Case {
        const char* what;
        float height; // of the wheels above the floor when dropped
        int landings;
    };
    for (const Case& c : {Case{"a hop", 0.3f, 0}, Case{"a jump", 4.0f, 1}}) {
        SCOPED_TRACE(c.what);
        const int before = started("Landing");
        body().set_velocity({0, 0, 0});
        body().set_angular_velocity({0, 0, 0});
        car->transform().set_rotation(glm::quat(1, 0, 0, 0));
        car->transform().set_position({0, 1.2f + c.height, 0});
        seconds(3);
        EXPECT_EQ(started("Landing") - before, c.landings);
    }
}

TEST_F(FeelTest, KnockOnAHardHitNotOnASoftOne) {
    struct Case {
        const char* what;
        float from_wall; // metres between the nose and the wall at the start
        float throttle;
        int knocks;
    };
    for (const Case& c :
         {Case{"creeping into the wall", 1.5f, 0.12f, 0}, Case{"driving into it at speed", 60, 1, 1}}) {
        SCOPED_TRACE(c.what);
        const int before = knocks();
        body().set_velocity({0, 0, 0});
        body().set_angular_velocity({0, 0, 0});
        car->transform().set_rotation(glm::quat(1, 0, 0, 0));
        car->transform().set_position({0, 1.2f, wall_z - 2.2f - c.from_wall});
        hold({0, 0, 1});
        seconds(1);
        hold({c.throttle, 0, 0});
        float impact = 0;
        for (int f = 0; f < 60 * 12 && car->transform().position().z < wall_z - 2.3f; ++f) {
            impact = car->speed_kmh();
            seconds(1.0 / 60.0);
        }
        seconds(1);
        EXPECT_EQ(knocks() - before, c.knocks) << "hit the wall at " << impact << " km/h";
    }
}

TEST_F(FeelTest, SprayIsThrownOnLooseGroundWithinItsCap) {
    EXPECT_EQ(spray->emitted(), 0) << "nothing thrown while standing";
    reach(40);
    const long long cruising = spray->emitted();
    shove_sideways(7);
    seconds(0.3);
    EXPECT_GT(spray->emitted(), cruising + 10) << "a slide throws spray";
    EXPECT_GT(spray->live_particles(), 0);
    EXPECT_LE(spray->live_particles(), spray->max_particles);
    ASSERT_LE(spray->kept_particles(), spray->max_particles);
    EXPECT_GE(spray->kept_particles(), spray->live_particles());
    const int drawn = static_cast<int>(spray->sprites().size());
    for (const engine::Sprite& p : spray->sprites()) {
        // In the ground's own colour, a puff a shade lighter or darker than the next, never
        // more opaque than the ground's spray.
        EXPECT_NEAR(p.color.r, dust->color.r, 0.1f);
        EXPECT_NEAR(p.color.b, dust->color.b, 0.1f);
        EXPECT_LE(p.color.a, dust->color.a);
        EXPECT_GT(p.size, 0.0f);
    }
    EXPECT_EQ(drawn, spray->live_particles()) << "puffs that are gone draw nothing";

    hold({0, 0, 1});
    seconds(5);
    EXPECT_EQ(spray->live_particles(), 0) << "the puffs settle";
    EXPECT_TRUE(spray->sprites().empty()) << "and draw nothing";
}

TEST_F(FeelTest, SprayNeverGrowsPastItsCap) {
    // A spray asking for more than the hard cap gets the cap; one asking for a few recycles them.
    for (int asked : {5000, 12}) {
        SCOPED_TRACE(asked);
        // A fresh spray on the same car, throwing far more than any pool holds.
        world.destroy(*spray);
        seconds(1.0 / 60.0);
        spray = &car->game_object().add_component<vehicle::WheelSpray>();
        spray->max_particles = asked;
        spray->rate = 20000;
        reach(40);
        for (int k = 0; k < 10; ++k) {
            shove_sideways(k % 2 ? 7.0f : -7.0f);
            seconds(0.2);
            EXPECT_LE(spray->live_particles(), std::min(asked, vehicle::WheelSpray::hard_cap));
        }
        EXPECT_EQ(spray->kept_particles(), std::min(asked, vehicle::WheelSpray::hard_cap));
        EXPECT_GT(spray->emitted(), static_cast<long long>(spray->kept_particles())) << "old puffs made way";
    }
    int sprays = 0;
    for (engine::Component* c : world.components())
        sprays += c && c->is_live() && engine::component_as<engine::ParticleSet>(c) != nullptr;
    EXPECT_EQ(sprays, 1) << "the first spray's sprites went with it";
}

TEST_F(FeelTest, SprayFollowsTheGroundUnderTheWheelsSnowYesIceAndTheRoadNo) {
    // The floor as a snow scene's terrain: snow, turning to ice below 12 m (fully below 10 m) and
    // a road along the car's way. Each case puts the floor's top on one of them and slides there.
    engine::Material& look = world.assets().add<engine::Material>("SnowAndIce");
    look.blend_texture = "ice.png";
    GameObject& floor = *world.find("Floor");
    floor.add_component<engine::MeshRenderer>().material = engine::Ref<engine::Material>(&look);
    auto& snow = *floor.get_component<vehicle::GroundSurface>();
    snow.second_spray = 0.0f;
    snow.road_spray = 0.0f;
    auto& route = world.create_object("Level").add_component<vehicle::VehicleRoute>();
    route.points = {{0, 0, -1000}, {0, 0, 1000}};
    route.road_width = 30; // wide enough to slide on
    struct Case {
        const char* ground;
        glm::vec4 blend;
        bool road;
        bool sprays;
    } cases[] = {
        {"snow", {0, 0, 0, 0}, false, true},
        {"ice", {12, 10, 0, 0}, false, false},
        {"the road over the snow", {0, 0, 0, 0}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ground);
        look.blend = c.blend;
        snow.road = c.road ? engine::Ref<vehicle::VehicleRoute>(&route) : engine::Ref<vehicle::VehicleRoute>();
        hold({0, 0, 1});
        seconds(3); // stop where the last case left off, and let its puffs settle
        const long long before = spray->emitted();
        hold({1, 0, 0});
        for (int i = 0; i < 600 && car->speed_kmh() < 40; ++i) seconds(1.0 / 60.0);
        shove_sideways(7);
        seconds(0.3);
        EXPECT_EQ(spray->emitted() > before + 10, c.sprays) << spray->emitted() - before << " puffs";
        EXPECT_TRUE(sound->tyres->is_playing()) << "it is loose ground all the same: the tyres crunch";
    }
}

TEST_F(HardGroundFeelTest, NoSprayOnHardGround) {
    reach(40);
    shove_sideways(7);
    seconds(1);
    EXPECT_EQ(spray->emitted(), 0);
    EXPECT_EQ(spray->kept_particles(), 0);
    EXPECT_EQ(world.find("CarSpray"), nullptr) << "no sprites are made for a spray never thrown";
}

/// The darkest shade of a set of track corners, and the corners' count.
struct TrackLook {
    float fullest = 0.0f;
    size_t corners = 0;
};
TrackLook look_of(const vehicle::WheelTracks& tracks) {
    const std::vector<engine::MarkVertex> corners = tracks.marks();
    TrackLook t{0.0f, corners.size()};
    for (const engine::MarkVertex& v : corners) t.fullest = std::max(t.fullest, v.shade.a);
    return t;
}

TEST_F(FeelTest, TracksAreLeftInSoftGroundOnlyNotOnIceTheRoadOrFirmGround) {
    // The floor as a snow scene's terrain, as the spray's test has it: snow, ice below 12 m and a
    // road along the car's way; and once a ground that keeps no tracks at all.
    engine::Material& look = world.assets().add<engine::Material>("SnowAndIce");
    look.blend_texture = "ice.png";
    GameObject& floor = *world.find("Floor");
    floor.add_component<engine::MeshRenderer>().material = engine::Ref<engine::Material>(&look);
    auto& snow = *floor.get_component<vehicle::GroundSurface>();
    snow.second_marks = 0.0f;
    auto& route = world.create_object("Level").add_component<vehicle::VehicleRoute>();
    route.points = {{0, 0, -1000}, {0, 0, 1000}};
    route.road_width = 30;
    auto& tracks = car->game_object().add_component<vehicle::WheelTracks>();
    const glm::vec4 packed_snow{0.6f, 0.7f, 0.85f, 0.7f};
    struct Case {
        const char* ground;
        glm::vec4 blend;
        bool road;
        float shade;
        bool tracks;
    } cases[] = {
        {"snow", {0, 0, 0, 0}, false, 0.7f, true},
        {"ice", {12, 10, 0, 0}, false, 0.7f, false},
        {"the road over the snow", {0, 0, 0, 0}, true, 0.7f, false},
        {"ground that keeps none", {0, 0, 0, 0}, false, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ground);
        look.blend = c.blend;
        snow.road = c.road ? engine::Ref<vehicle::VehicleRoute>(&route) : engine::Ref<vehicle::VehicleRoute>();
        snow.marks = glm::vec4(glm::vec3(packed_snow), c.shade);
        // A fresh start each case: the tracks of the last one go with the vehicle's disabling.
        tracks.game_object().set_active(false);
        tracks.game_object().set_active(true);
        hold({1, 0, 0});
        seconds(2);
        const TrackLook t = look_of(tracks);
        EXPECT_EQ(t.corners > 0, c.tracks) << t.corners << " corners";
        if (!c.tracks) continue;
        EXPECT_NEAR(t.fullest, c.shade, 0.01f) << "full behind the wheels";
        const std::vector<engine::MarkVertex> corners = tracks.marks();
        EXPECT_EQ(glm::vec3(corners.front().shade), glm::vec3(packed_snow)) << "in the ground's shade";
        const float lowest = std::min_element(corners.begin(), corners.end(), [](const auto& a, const auto& b) {
                                 return a.position.y < b.position.y;
                             })->position.y;
        EXPECT_GT(lowest, 0.0f) << "lifted off the ground";
        EXPECT_LT(lowest, 0.1f) << "lying on it";
    }
}

TEST_F(HardGroundFeelTest, NoTracksOnHardGround) {
    auto& tracks = car->game_object().add_component<vehicle::WheelTracks>();
    reach(40);
    EXPECT_TRUE(tracks.marks().empty());
}

TEST_F(FeelTest, TracksFadeWithTimeAndWithLengthWithinTheirRing) {
    world.find("Floor")->get_component<vehicle::GroundSurface>()->marks = {0.5f, 0.45f, 0.4f, 0.6f};
    auto& tracks = car->game_object().add_component<vehicle::WheelTracks>();
    tracks.max_points = 40;
    tracks.lifetime = 600.0f;
    // A long drive: far more track than a ring of 40 points holds.
    reach(60);
    seconds(4);
    const std::vector<engine::MarkVertex> corners = tracks.marks();
    ASSERT_FALSE(corners.empty());
    EXPECT_LE(corners.size(), size_t(4 * (tracks.max_points - 1) * 6)) << "the ring keeps its size";
    // Along the way the shade rises from nothing at the ring's far end to full at the wheels.
    float farthest = 0.0f, far_shade = 1.0f, nearest_shade = 0.0f;
    const float z_now = car->transform().position().z;
    float nearest = 1e9f;
    for (const engine::MarkVertex& v : corners) {
        const float behind = z_now - v.position.z;
        if (behind > farthest) farthest = behind, far_shade = v.shade.a;
        if (std::abs(behind) < nearest) nearest = std::abs(behind), nearest_shade = v.shade.a;
    }
    EXPECT_LT(far_shade, 0.05f) << "faded out " << farthest << " m behind";
    EXPECT_NEAR(nearest_shade, 0.6f, 0.01f) << "full at the wheels";
    EXPECT_LT(farthest, 40 * tracks.spacing + 5.0f);

    // Standing still, the tracks fade out over their lifetime and are gone after it.
    hold({0, 0, 1});
    for (int i = 0; i < 600 && std::abs(car->speed_kmh()) > 0.1f; ++i) seconds(1.0 / 60.0);
    seconds(0.5);
    tracks.lifetime = 3.0f;
    seconds(2.0);
    const float fading = look_of(tracks).fullest;
    EXPECT_GT(fading, 0.0f);
    EXPECT_LT(fading, 0.6f) << "past the share of its life a track keeps full";
    seconds(2.0);
    EXPECT_TRUE(tracks.marks().empty()) << "gone after their lifetime";
}
