// Every level of every mission mode on the real physics, with each of the garage's vehicles: the
// autopilot drives from the spawn point into the goal with the player's inputs, keeping off the
// water, with at least 15% of the level's time to spare, and arrives upright; the goal freezes the
// vehicle there, and on the roadside levels it takes every checkpoint, sets the stone going and
// brings out the crowd on the way.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"
#include "level/audiancecreater.h"
#include "mission_world.h"
#include "vehicle/autopilot.h"
#include "vehicle/vehicle_controller.h"

using mission_test::MissionWorld;

namespace {

struct Drive {
    double seconds = -1; // until the goal froze the vehicle; -1: not reached
    int water = 0;       // water contacts on the way
    float top_speed = 0;
    double limit = 0;  // the level's time limit
    float upright = 0; // the vehicle's up axis against the world's at the goal
    float moved_after_goal = -1;
    glm::vec3 stopped_at{0.0f};
    int coins = 0;           // checkpoints taken (their coin sound)
    bool has_stone = false;  // the level has a falling stone
    bool stone_free = false; // the stone was let go
    float stone_moved = 0;   // metres it went
    int crowd_shown = -1;    // crowd members out at the goal; -1: no crowd
};

/// Drives `level` with vehicle `car`, the autopilot taking the wheel once the scene has run
/// `start_frames` frames (its first one at least: the player's first touch of the throttle); the
/// level's clock runs from the scene's start.
template <class Controller> Drive drive_level(int level, int car, int start_frames = 0) {
    MissionWorld m(/*real_physics=*/true);
    auto& ctl = mission_test::start_level<Controller>(m, level, car);
    start_frames = std::max(start_frames, 1);
    m.frames(start_frames - 1);
    engine::GameObject& pilot = m.world().create_object("Autopilot");
    pilot.add_component<vehicle::Autopilot>();
    auto& body = ctl.playercar->template require_component<engine::Rigidbody>();
    auto& controller = ctl.playercar->template require_component<vehicle::VehicleController>();
    const std::string root = "Levels/Level" + std::to_string(level);
    engine::GameObject* stone = m.world().find(root + "/Stone");
    const glm::vec3 stone_from = stone ? stone->transform().position() : glm::vec3(0.0f);
    const double limit = ctl.alltimes[level];
    Drive run;
    run.limit = limit;
    for (int f = start_frames; f < int(limit * mission_test::fps); ++f) {
        m.frames(1);
        run.top_speed = std::max(run.top_speed, controller.speed_kmh());
        if (body.is_kinematic) {
            run.seconds = (f + 1) / double(mission_test::fps);
            break;
        }
    }
    if (run.seconds > 0) {
        // Frozen at the goal: it stays exactly there while the level winds down.
        const glm::vec3 at = ctl.playercar->transform().position();
        run.upright = ctl.playercar->transform().up().y;
        m.seconds(3);
        run.moved_after_goal = glm::length(ctl.playercar->transform().position() - at);
        run.stopped_at = at;
    }
    for (const auto& p : m.backends.audio->played()) run.coins += p.clip == "Coin";
    if (stone) {
        run.has_stone = true;
        run.stone_free = !stone->template require_component<engine::Rigidbody>().is_kinematic;
        run.stone_moved = glm::length(stone->transform().position() - stone_from);
    }
    if (engine::GameObject* crowd = m.world().find(root + "/Crowd")) {
        run.crowd_shown = 0;
        for (const auto& person : crowd->template require_component<level::audiancecreater>().people)
            run.crowd_shown += game_test::live(person);
    }
    for (const auto& line : engine::Log::get().lines())
        if (line.find("Fail.............") != std::string::npos) ++run.water;
    return run;
}

/// One mode's levels: its name in the case names and how to drive one of them.
struct Mode {
    const char* name;
    Drive (*drive)(int level, int car, int start_frames);
    const char* scene;
};

const Mode modes[] = {
    {"Jungle", drive_level<level::Controller_Script>, mission_test::ModeNames<level::Controller_Script>::scene},
    {"Snow", drive_level<level::ModeTwo_Scripts>, mission_test::ModeNames<level::ModeTwo_Scripts>::scene},
    {"Desert", drive_level<level::DesertMode_Script>, mission_test::ModeNames<level::DesertMode_Script>::scene},
    {"Mountain", drive_level<level::MountainMode_Script>,
     mission_test::ModeNames<level::MountainMode_Script>::scene}};

/// The levels a mode's scene has: one dressing file each, so a level added to the designs is driven
/// without a change here.
int level_count(const Mode& mode) {
    int n = 0;
    while (std::filesystem::exists(std::filesystem::path(OFFROAD_CONTENT_DIR) / "levels" / mode.scene /
                                   ("Level" + std::to_string(n) + ".json")))
        ++n;
    return n;
}

/// Mode, level (0-based), vehicle and start moment (in half seconds after the scene starts) of one
/// drive.
using Case = std::tuple<int, int, int, int>;

/// The start moments a drive may begin at: a vehicle still settling on its springs meets the road's
/// obstacles at other moments of its bounce.
constexpr int start_moments = 4;

class MissionAutopilot : public ::testing::TestWithParam<Case> {};

TEST_P(MissionAutopilot, ReachesTheGoalUprightWithTimeToSpare) {
    const auto [mode, level, car, start] = GetParam();
    const Drive run = modes[mode].drive(level, car, start * mission_test::fps / 2);
    ASSERT_GT(run.seconds, 0) << "the goal was not reached in " << run.limit << " s";
    EXPECT_LE(run.seconds, 0.85 * run.limit) << "took " << run.seconds << " s of " << run.limit;
    EXPECT_EQ(run.water, 0) << "touched the water";
    EXPECT_GT(run.upright, 0.8f) << "arrived on its side or roof";
    EXPECT_EQ(run.moved_after_goal, 0.0f) << "the goal freezes the vehicle";
    EXPECT_GT(run.top_speed, 25.0f);
    const bool roadside = level == 1 || level == 4 || level == 7;
    EXPECT_EQ(run.has_stone, roadside);
    if (roadside) {
        EXPECT_EQ(run.coins, 3) << "every checkpoint of the route taken once";
        EXPECT_TRUE(run.stone_free) << "the stone was let go";
        EXPECT_GT(run.stone_moved, 1.0f) << "the stone went down its slope";
        EXPECT_EQ(run.crowd_shown, 3) << "the whole crowd came out";
    }
    RecordProperty("seconds", std::to_string(run.seconds));
    RecordProperty("limit", std::to_string(run.limit));
}

TEST(MissionAutopilotRepeat, TwoRunsOfALevelEndAtTheSameFloats) {
    const Drive first = drive_level<level::Controller_Script>(7, 1);
    const Drive second = drive_level<level::Controller_Script>(7, 1);
    ASSERT_GT(first.seconds, 0);
    EXPECT_EQ(first.seconds, second.seconds);
    EXPECT_EQ(first.stopped_at, second.stopped_at);
}

/// Where a vehicle ends up after `seconds` of full throttle straight off the road at `yaw`
/// degrees from the start's heading, against the walls at the world's edge.
template <class Controller> void drive_off_the_road(int level, int car, float yaw, float seconds) {
    MissionWorld m(/*real_physics=*/true);
    auto& ctl = mission_test::start_level<Controller>(m, level, car);
    engine::Transform& t = ctl.playercar->transform();
    t.set_euler_angles(t.euler_angles() + glm::vec3(0, yaw, 0));
    auto& controller = ctl.playercar->template require_component<vehicle::VehicleController>();
    controller.override_input = vehicle::DriverInput{1.0f, 0.0f, 0.0f};
    controller.overridden = true;
    const std::string root = "Levels/Level" + std::to_string(level);
    const glm::vec3 west = m.at(root + "/EdgeWest").transform().position();
    const glm::vec3 east = m.at(root + "/EdgeEast").transform().position();
    const glm::vec3 south = m.at(root + "/EdgeSouth").transform().position();
    const glm::vec3 north = m.at(root + "/EdgeNorth").transform().position();
    const float ground = m.at(root + "/Terrain").transform().position().y;
    for (int s = 0; s < int(seconds); ++s) {
        m.seconds(1);
        const glm::vec3 at = t.position();
        ASSERT_TRUE(at.x > west.x && at.x < east.x && at.z > south.z && at.z < north.z && at.y > ground - 1.0f)
            << "left the world at " << at.x << ", " << at.y << ", " << at.z << " after " << s + 1 << " s";
    }
}

TEST(MissionWorldEdge, NoVehicleDrivesOrFallsOutOfAnyModesWorld) {
    for (float yaw : {90.0f, -90.0f, 180.0f, 30.0f}) {
        SCOPED_TRACE(yaw);
        drive_off_the_road<level::Controller_Script>(0, 0, yaw, 40);
        drive_off_the_road<level::ModeTwo_Scripts>(3, 1, yaw, 40);
        drive_off_the_road<level::DesertMode_Script>(6, 2, yaw, 40);
        drive_off_the_road<level::MountainMode_Script>(9, 0, yaw, 40);
    }
}

std::string case_name(const ::testing::TestParamInfo<Case>& info) {
    const auto [mode, level, car, start] = info.param;
    return std::string(modes[mode].name) + "_Level" + (level < 9 ? "0" : "") + std::to_string(level + 1) +
           "_Vehicle" + std::to_string(car + 1) + "_Start" + std::to_string(start * 5) + "ds";
}

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OFFROAD_AUTOPILOT_SLICE 1
#endif
#endif

/// Every level of every mode with every vehicle from every start moment: 480 drives for ten levels a mode. Under the
/// sanitizers, where a drive costs about ten times as much, one start moment for each level and
/// vehicle, turning through all four: every drive path still runs instrumented, in a quarter of
/// the time.
std::vector<Case> drives() {
    std::vector<Case> out;
    for (int mode = 0; mode < 4; ++mode)
        for (int level = 0; level < level_count(modes[mode]); ++level)
            for (int car = 0; car < 3; ++car)
                for (int start = 0; start < start_moments; ++start) {
#ifdef OFFROAD_AUTOPILOT_SLICE
                    if (start != (level + car + mode) % start_moments) continue;
#endif
                    out.emplace_back(mode, level, car, start);
                }
    return out;
}

INSTANTIATE_TEST_SUITE_P(EveryStart, MissionAutopilot, ::testing::ValuesIn(drives()), case_name);

} // namespace
