// How a player's inputs reach the vehicle: the on-screen controls of both types, switched by the
// jungle controller, and the script commands that drive for tests and demos.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/app/input.h"
#include "engine/app/prefs.h"
#include "engine/core/transform.h"
#include "engine/script/script.h"
#include "engine/script/script_runner.h"
#include "engine/ui/ui_system.h"
#include "mission_world.h"
#include "vehicle/autopilot.h"
#include "vehicle/on_screen_controls.h"
#include "vehicle/vehicle_controller.h"
#include "vehicle/vehicle_script_commands.h"

using mission_test::MissionWorld;
using vehicle::OnScreenControls;

namespace {

// Follows a player's input to the vehicle by two routes. The first fixture pushes pointer events
// into the world's input, runs a frame and reads the resulting throttle and steer back from the
// on-screen controls. The second loads script lines into a runner, feeds it the unscaled clock
// frame by frame and watches the override it puts on the vehicle's controller. Both begin by
// starting a level, and the second asks for real physics because it measures how far and how fast
// the car moves.
class OnScreenControlsTest : public ::testing::Test {
  protected:
    OnScreenControls& start(int control_type) {
        // Stored before the level starts, since the controls take their type from it: 0 gives the
        // left and right buttons, 2 the wheel.
        m.prefs().set_int("ControllType", control_type);
        mission_test::start_level<level::Controller_Script>(m, 0);
        return m.first<OnScreenControls>();
    }
    glm::vec2 centre(const engine::Ref<engine::GameObject>& o) {
        // The rect is a corner plus a size, so (100, 50, 40, 20) has its centre at (120, 60).
        const glm::vec4 r = m.world().ui().screen_rect_of(*o);
        return {r.x + r.z / 2, r.y + r.w / 2};
    }
    void pointer(engine::PointerEvent::Type type, int id, glm::vec2 at) {
        m.world().input().push_pointer({type, id, at.x, at.y});
        // This frame lets the controls take in the event, so a test can read input() right after
        // the call.
        m.frames(1);
    }
    MissionWorld m;
};

TEST_F(OnScreenControlsTest, ButtonsTypeShowsLeftAndRightAndReadsEveryFinger) {
    OnScreenControls& pads = start(0);
    EXPECT_EQ(pads.control_type(), 0);
    EXPECT_TRUE(pads.left->active_in_hierarchy());
    EXPECT_TRUE(pads.right->active_in_hierarchy());
    EXPECT_FALSE(pads.wheel->active_in_hierarchy());
    EXPECT_TRUE(pads.input().idle());

    using T = engine::PointerEvent::Type;
    pointer(T::down, 1, centre(pads.accelerator));
    pointer(T::down, 2, centre(pads.left));
    vehicle::DriverInput in = pads.input();
    EXPECT_EQ(in.throttle, 1.0f);
    EXPECT_EQ(in.steer, -1.0f);
    pointer(T::up, 2, centre(pads.left));
    pointer(T::down, 3, centre(pads.right));
    // Finger 2 was lifted first, so the steer comes from the right button alone; finger 1 has held
    // the accelerator throughout.
    EXPECT_EQ(pads.input().steer, 1.0f);
    pointer(T::up, 1, centre(pads.accelerator));
    pointer(T::up, 3, centre(pads.right));
    EXPECT_TRUE(pads.input().idle());
    // The brake pedal alone backs up (the vehicle brakes first while still rolling forward).
    pointer(T::down, 4, centre(pads.brake));
    EXPECT_EQ(pads.input().throttle, -1.0f);
}

TEST_F(OnScreenControlsTest, WheelTypeTurnsWithTheFingerAndSwitchesAtRunTime) {
    OnScreenControls& pads = start(2);
    EXPECT_TRUE(pads.wheel->active_in_hierarchy());
    EXPECT_FALSE(pads.left->active_in_hierarchy());
    const glm::vec2 c = centre(pads.wheel);
    using T = engine::PointerEvent::Type;
    // From the top of the wheel a quarter turn clockwise on screen (y points down): 90 of 120 degrees.
    pointer(T::down, 1, c + glm::vec2(0, -100));
    pointer(T::move, 1, c + glm::vec2(100, 0));
    EXPECT_NEAR(pads.input().steer, 0.75f, 1e-3f);
    // The finger is now 90 degrees anticlockwise of where it took hold, giving -90/120 = -0.75,
    // although it crossed the wheel in one event.
    pointer(T::move, 1, c + glm::vec2(-100, 0));
    EXPECT_NEAR(pads.input().steer, -0.75f, 1e-3f);
    pointer(T::move, 1, c + glm::vec2(0, 100)); // half a turn: past full lock
    // The bottom is 180 degrees from the grab whichever way round, so only the size is checked:
    // 180/120 = 1.5, held to 1.
    EXPECT_NEAR(std::abs(pads.input().steer), 1.0f, 1e-3f);
    pointer(T::up, 1, c);
    EXPECT_TRUE(pads.input().idle());

    // The left button lies under the wheel; hidden, a finger on it only grips the wheel.
    pointer(T::down, 2, centre(pads.left));
    // Taking hold turns nothing until the finger moves, so an idle input also proves that the
    // hidden button was not pressed.
    EXPECT_TRUE(pads.input().idle());
    pointer(T::up, 2, centre(pads.left));

    pads.set_control_type(0);
    EXPECT_FALSE(pads.wheel->active_in_hierarchy());
    EXPECT_TRUE(pads.left->active_in_hierarchy());
}

class DrivingCommandsTest : public ::testing::Test {
  protected:
    DrivingCommandsTest() : m(/*real_physics=*/true), runner(m.world(), out, err) {
        vehicle::add_script_commands(runner);
    }
    /// Runs frames until `seconds` of unscaled time, feeding the script as the game loop does.
    void run_until(double seconds) {
        // The target is a point on the clock, not a duration: run_until(4.2) after run_until(2)
        // adds 2.2 s. The 1e-9 absorbs rounding in the summed frame times, which could otherwise
        // cost an extra frame.
        while (m.world().time().unscaled_time() + 1e-9 < seconds) {
            // Due commands run before the frame, so they already act in it.
            runner.run_due(m.world().time().unscaled_time());
            m.frames(1);
        }
    }
    // Declared ahead of the runner, as are the two streams, because the runner is constructed from
    // all three.
    MissionWorld m;
    std::ostringstream out, err;
    engine::ScriptRunner runner;
};

TEST_F(DrivingCommandsTest, DriveHoldsTheInputsForItsSecondsThenHandsBack) {
    auto& ctl = mission_test::start_level<level::Controller_Script>(m, 0);
    // Full throttle, no steer, for 3 s from second 1: the override ends at second 4, between the
    // checks at 2 and 4.2.
    runner.load("at 1 drive 1 0 3\n");
    auto& car = ctl.playercar->require_component<vehicle::VehicleController>();
    const glm::vec3 from = ctl.playercar->transform().position();
    run_until(2);
    EXPECT_TRUE(car.overridden);
    run_until(4.2);
    EXPECT_FALSE(car.overridden);
    const glm::vec3 to = ctl.playercar->transform().position();
    // The dot product counts only the distance covered along the car's heading, so sideways drift
    // cannot pass for driving.
    EXPECT_GT(glm::dot(to - from, ctl.playercar->transform().forward()), 10.0f);
    EXPECT_EQ(runner.exit_code(), 0) << err.str();
}

TEST_F(DrivingCommandsTest, DriveWithoutSecondsHoldsUntilDriveOff) {
    auto& ctl = mission_test::start_level<level::Controller_Script>(m, 0);
    runner.load("at 0.5 drive -1 0.5\nat 3 drive off\n");
    auto& car = ctl.playercar->require_component<vehicle::VehicleController>();
    run_until(2.9);
    EXPECT_TRUE(car.overridden);
    // Speed is signed, and reversing makes it negative.
    EXPECT_LT(car.speed_kmh(), -3.0f) << "backing up";
    run_until(3.2);
    EXPECT_FALSE(car.overridden);
}

TEST_F(DrivingCommandsTest, AutopilotOutlivesTheSceneUntilSwitchedOff) {
    mission_test::start_level<level::Controller_Script>(m, 0);
    runner.load("at 0.5 autopilot on\nat 2 autopilot off\n");
    run_until(1);
    auto& pilot = m.first<vehicle::Autopilot>();
    EXPECT_TRUE(pilot.is_live());
    // The pilot sits on an object without a parent, so it does not hang under any of the level's
    // objects.
    EXPECT_EQ(&pilot.game_object().root(), &pilot.game_object());
    EXPECT_TRUE(m.first<vehicle::VehicleController>().overridden);
    run_until(2.5);
    EXPECT_FALSE(pilot.is_live());
    EXPECT_FALSE(m.first<vehicle::VehicleController>().overridden);
}

// The autopilot keeps the vehicle it drives between steps; switching vehicles mid-drive, as the
// garage's selector does, moves it to the one now active and hands the other back.
TEST_F(DrivingCommandsTest, AutopilotMovesToTheVehicleSwitchedTo) {
    auto& ctl = mission_test::start_level<level::Controller_Script>(m, 0, 0);
    ASSERT_GE(ctl.allcars.size(), 2u);
    engine::GameObject& first = *ctl.allcars[0];
    engine::GameObject& second = *ctl.allcars[1];
    runner.load("at 0.5 autopilot on\n");
    run_until(1);
    auto& first_car = first.require_component<vehicle::VehicleController>();
    ASSERT_TRUE(first_car.overridden);

    first.set_active(false);
    second.set_active(true);
    run_until(1.5);
    EXPECT_FALSE(first_car.overridden);
    EXPECT_TRUE(second.require_component<vehicle::VehicleController>().overridden);
    EXPECT_EQ(runner.exit_code(), 0) << err.str();
}

TEST_F(DrivingCommandsTest, MalformedDrivingLinesAreRefusedBeforeTheRun) {
    // In turn: no steer, throttle above 1, a hold of zero seconds, a throttle that is no number,
    // no switch word, and a switch word other than on or off.
    for (const char* line : {"drive 1", "drive 2 0", "drive 1 0 0", "drive x 0", "autopilot", "autopilot maybe"}) {
        SCOPED_TRACE(line);
        // A new runner for each line keeps one refused line from affecting the next.
        engine::ScriptRunner fresh(m.world(), out, err);
        vehicle::add_script_commands(fresh);
        EXPECT_THROW(fresh.load(line), engine::ScriptSyntaxError);
    }
}

} // namespace
