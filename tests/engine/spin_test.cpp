// The display stand's steady turn: game time, so a paused game stands still.
#include <gtest/gtest.h>

#include <cmath>

#include "backends/null/null_services.h"
#include "engine/core/spin.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

using namespace engine;

TEST(SpinTest, TurnsAtItsRateInGameTimeAboutItsOwnAxis) {
    World world(make_null_services());
    GameObject& stand = world.create_object("Stand");
    stand.transform().set_euler_angles({0, 90, 0});
    auto& spin = stand.add_component<Spin>();
    spin.degrees_per_second = 30.0f;
    for (int k = 0; k < 60; ++k) world.frame(1.0 / 60.0);
    // The first frame may be spent waking the component; the rest turn it.
    EXPECT_NEAR(stand.transform().yaw(), 120.0f, 0.6f);

    world.time().set_time_scale(0);
    for (int k = 0; k < 60; ++k) world.frame(1.0 / 60.0);
    EXPECT_NEAR(stand.transform().yaw(), 120.0f, 0.6f) << "a paused game stands still";

    // About the object's own up, which the stand's tilt carries along: it stays tilted.
    world.time().set_time_scale(1);
    stand.transform().set_euler_angles({20, 0, 0});
    spin.degrees_per_second = -90.0f;
    for (int k = 0; k < 60; ++k) world.frame(1.0 / 60.0);
    const glm::vec3 up = stand.transform().up();
    EXPECT_NEAR(std::acos(glm::clamp(up.y, -1.0f, 1.0f)), glm::radians(20.0f), 1e-3);
    // A quarter turn back about the tilted up leaves forward on -X, which the tilt does not move.
    const glm::vec3 forward = stand.transform().forward();
    EXPECT_NEAR(forward.x, -1.0f, 0.02f);
    EXPECT_NEAR(forward.y, 0.0f, 0.02f);
}
