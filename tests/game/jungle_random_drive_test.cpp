// Careless driving on the jungle levels, on the real physics: the keyboard held at random (mostly
// the throttle, long turns either way, now and then reverse or the brake) for 58 s a drive, seeded.
// However the drive goes, over the rim, into a wall or onto the roof, the vehicle ends inside the
// world, not fallen below it.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "engine/app/input.h"
#include "engine/core/transform.h"
#include "level/controller_script.h"
#include "mission_world.h"
#include "vehicle/vehicle_recovery.h"

using engine::Key;
using mission_test::MissionWorld;

namespace {

struct RandomDrive {
    float lowest = 0.0f; // lowest the vehicle's origin came
    glm::vec3 end{0.0f};
    int recoveries = 0;
};

RandomDrive drive(unsigned seed) {
    std::mt19937 rng(seed);
    const int level = int(seed % 10);
    MissionWorld m(/*real_physics=*/true);
    auto& ctl = mission_test::start_level<level::Controller_Script>(m, level, int(seed % 3));
    engine::Input& keys = m.world().input();
    const engine::Transform& car = ctl.playercar->transform();
    RandomDrive run;
    run.lowest = car.position().y;
    const Key held[] = {Key::up, Key::down, Key::left, Key::right, Key::space};
    std::uniform_real_distribution<float> chance(0.0f, 1.0f);
    std::uniform_int_distribution<int> hold_frames(20, 150);
    for (int f = 0, next = 0; f < 58 * mission_test::fps; ++f) {
        if (f == next) {
            next = f + hold_frames(rng);
            for (Key k : held) keys.release_key(k);
            const float pedal = chance(rng);
            if (pedal < 0.7f)
                keys.press_key(Key::up);
            else if (pedal < 0.85f)
                keys.press_key(Key::down);
            else if (pedal < 0.9f)
                keys.press_key(Key::space);
            const float wheel = chance(rng);
            if (wheel < 0.35f)
                keys.press_key(Key::left);
            else if (wheel < 0.7f)
                keys.press_key(Key::right);
        }
        m.frames(1);
        run.lowest = std::min(run.lowest, car.position().y);
    }
    run.end = car.position();
    run.recoveries = ctl.playercar->require_component<vehicle::VehicleRecovery>().recoveries();
    return run;
}

class JungleRandomDrive : public ::testing::TestWithParam<unsigned> {};

TEST_P(JungleRandomDrive, EndsInsideTheWorld) {
    const RandomDrive run = drive(GetParam());
    // The jungle's ground is at 0; a fall is caught well before 40 m.
    EXPECT_GT(run.end.y, -1.0f) << "ended below the world at " << run.end.x << ", " << run.end.z;
    EXPECT_GT(run.lowest, -40.0f) << "fell far below the world on the way";
    RecordProperty("recoveries", std::to_string(run.recoveries));
}

INSTANTIATE_TEST_SUITE_P(Seeds, JungleRandomDrive, ::testing::Range(1u, 25u));

} // namespace
