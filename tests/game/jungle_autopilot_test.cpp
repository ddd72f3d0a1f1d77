// The drivable jungle levels on the real physics: the autopilot drives every level from its
// spawn point into its goal with the player's inputs, keeping off the water, with at least 15%
// of the level's time to spare; the goal freezes the vehicle there.
#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"
#include "level/controller_script.h"
#include "mission_world.h"
#include "vehicle/autopilot.h"
#include "vehicle/vehicle_controller.h"

using mission_test::MissionWorld;

namespace {

struct Drive {
    double seconds = -1;  // until the goal froze the vehicle; -1: not reached
    int water = 0;        // water contacts on the way
    float top_speed = 0;
    double limit = 0;     // the level's time limit
    float moved_after_goal = -1;
    glm::vec3 stopped_at{0.0f};
    int coins = 0;         // checkpoints taken (their coin sound)
    float stone_fell = 0;  // metres the roadside stone dropped, on levels that have one
};

Drive drive_level(int level, int car) {
    MissionWorld m(/*real_physics=*/true);
    auto& ctl = mission_test::start_level<level::Controller_Script>(m, level, car);
    engine::GameObject& pilot = m.world().create_object("Autopilot");
    pilot.add_component<vehicle::Autopilot>();
    auto& body = ctl.playercar->require_component<engine::Rigidbody>();
    auto& controller = ctl.playercar->require_component<vehicle::VehicleController>();
    engine::GameObject* stone = m.world().find("Levels/Level" + std::to_string(level) + "/Stone");
    const float stone_from = stone ? stone->transform().position().y : 0.0f;
    const double limit = ctl.alltimes[level];
    Drive run;
    run.limit = limit;
    for (int f = 0; f < int(limit * mission_test::fps); ++f) {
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
        m.seconds(3);
        run.moved_after_goal = glm::length(ctl.playercar->transform().position() - at);
        run.stopped_at = at;
    }
    for (const auto& p : m.backends.audio->played()) run.coins += p.clip == "Coin";
    if (stone) run.stone_fell = stone_from - stone->transform().position().y;
    for (const auto& line : engine::Log::get().lines())
        if (line.find("Fail.............") != std::string::npos) ++run.water;
    return run;
}

class JungleAutopilot : public ::testing::TestWithParam<int> {};

TEST_P(JungleAutopilot, ReachesTheGoalWithTimeToSpare) {
    const int level = GetParam();
    const int car = level % 3;  // every vehicle of the shop drives some of the levels
    const Drive run = drive_level(level, car);
    ASSERT_GT(run.seconds, 0) << "the goal was not reached in " << run.limit << " s";
    EXPECT_LE(run.seconds, 0.85 * run.limit) << "took " << run.seconds << " s of " << run.limit;
    EXPECT_EQ(run.water, 0) << "touched the water";
    EXPECT_EQ(run.moved_after_goal, 0.0f) << "the goal freezes the vehicle";
    EXPECT_GT(run.top_speed, 25.0f);
    if (level == 1 || level == 4 || level == 7) {
        EXPECT_EQ(run.coins, 3) << "every checkpoint of the route taken once";
        EXPECT_GT(run.stone_fell, 5.0f) << "the stone was released and fell";
    }
    RecordProperty("seconds", std::to_string(run.seconds));
}

TEST(JungleAutopilotRepeat, TwoRunsOfALevelEndAtTheSameFloats) {
    const Drive first = drive_level(7, 1);
    const Drive second = drive_level(7, 1);
    ASSERT_GT(first.seconds, 0);
    EXPECT_EQ(first.seconds, second.seconds);
    EXPECT_EQ(first.stopped_at, second.stopped_at);
}

INSTANTIATE_TEST_SUITE_P(AllTen, JungleAutopilot, ::testing::Range(0, 10));

} // namespace
