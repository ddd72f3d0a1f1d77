// What the mission vehicle touches: the goal trigger and water, for each mode's contact component.
#include <gtest/gtest.h>

#include "backends/null/null_audio_out.h"
#include "engine/app/prefs.h"
#include "engine/physics/rigidbody.h"
#include "mission_world.h"

using mission_test::active_goal;
using mission_test::MissionWorld;
using mission_test::ModeNames;
using mission_test::start_level;

namespace {

// Runs every test below once for each controller type, on level 3 with vehicle 1. The flags are
// static members of the controller type, so they belong to a mode and not to one controller
// object, and they outlast the world.
template <class Controller> class LevelContactTest : public ::testing::Test {
  protected:
    void SetUp() override { ctl = &start_level<Controller>(m, 3, 1); }
    engine::GameObject& car() { return *ctl->playercar; }
    engine::GameObject& water() { return *m.world().find_with_tag("Water"); }
    bool playing(const char* clip) { return m.backends.audio->is_clip_playing(clip); }
    // Needed wherever a test expects a flag to be false, or sets off the same contact twice and
    // must see the second one raise it.
    static void clear_flags() { Controller::failfalg = Controller::comflag = Controller::flagtrueonce = false; }

    MissionWorld m;
    Controller* ctl = nullptr;
};
TYPED_TEST_SUITE(LevelContactTest, mission_test::AllControllers);

TYPED_TEST(LevelContactTest, EveryVehicleCarriesItsModesContactComponent) {
    using Contact = typename ModeNames<TypeParam>::Contact;
    // The vehicles not chosen are checked too, as any of them may be the one driven. The null
    // check is fatal because the next line follows the pointer.
    for (int v = 0; v < this->ctl->allcars.size(); ++v) {
        auto* contact = this->ctl->allcars[v]->template get_component<Contact>();
        ASSERT_NE(contact, nullptr) << v;
        EXPECT_TRUE(contact->fireworkssound && contact->clappingsound && contact->BGMusic) << v;
    }
}

TYPED_TEST(LevelContactTest, GoalCelebratesFreezesAndSilencesTheLevelThreeSecondsLater) {
    engine::GameObject& goal = active_goal(this->m);
    // The music has to be playing now for its silence at the end to mean anything.
    ASSERT_TRUE(this->playing(ModeNames<TypeParam>::music));
    this->m.trigger(this->car(), goal);

    EXPECT_TRUE(TypeParam::comflag);
    EXPECT_TRUE(TypeParam::flagtrueonce);
    EXPECT_TRUE(this->playing("Fireworks"));
    EXPECT_TRUE(this->playing("Applause"));
    EXPECT_TRUE(goal.child(0).active_self());
    EXPECT_FALSE(goal.child(1).active_self());
    EXPECT_TRUE(this->car().template get_component<engine::Rigidbody>()->is_kinematic);
    EXPECT_TRUE(engine::Log::get().contains("Comp............./////////////////////////////////////////"));

    // The two waits, 2.9 s and then 0.2 s, bracket the three-second mark: the sounds still play at
    // 2.9 s and have stopped by 3.1 s.
    this->m.seconds(2.9);
    EXPECT_TRUE(this->playing("Fireworks"));
    this->m.seconds(0.2);
    EXPECT_FALSE(this->playing("Fireworks"));
    EXPECT_FALSE(this->playing("Applause"));
    EXPECT_FALSE(this->playing(ModeNames<TypeParam>::music));
    EXPECT_TRUE(this->playing(ModeNames<TypeParam>::ambience)) << "the place itself does not fall silent";
    EXPECT_TRUE(this->car().template get_component<engine::Rigidbody>()->is_kinematic) << "frozen for good";
}

// Flags and log are cleared in each round, so the solid contact cannot pass on what the trigger
// contact left behind.
TYPED_TEST(LevelContactTest, WaterArmsTheFailureAsTriggerOrSolid) {
    for (bool solid : {false, true}) {
        this->clear_flags();
        engine::Log::get().clear();
        if (solid)
            this->m.collide(this->car(), this->water());
        else
            this->m.trigger(this->car(), this->water());
        EXPECT_TRUE(TypeParam::failfalg) << solid;
        EXPECT_FALSE(TypeParam::comflag) << solid;
        EXPECT_TRUE(engine::Log::get().contains("Fail............./////////////////////////////////////////"));
    }
}

// The goal counts only as a trigger: the same object met as a solid contact sets no flag, starts
// no sound and leaves its second child and the vehicle's body as they were.
TYPED_TEST(LevelContactTest, SolidGoalAndOtherTagsDoNothing) {
    this->clear_flags();
    engine::GameObject& goal = active_goal(this->m);
    this->m.collide(this->car(), goal);
    engine::GameObject& other = this->m.world().create_object("Checkpoint");
    other.tag = "Checkpoint";
    this->m.trigger(this->car(), other);
    EXPECT_FALSE(TypeParam::failfalg || TypeParam::comflag || TypeParam::flagtrueonce);
    EXPECT_FALSE(this->playing("Fireworks"));
    EXPECT_TRUE(goal.child(1).active_self());
    EXPECT_FALSE(this->car().template get_component<engine::Rigidbody>()->is_kinematic);
}

// A goal already reached is not ignored on the next entry. The entries come at 0 s and 1 s, and by
// 5.5 s both completions have paid: 100 + 2 × 500 = 1100.
TYPED_TEST(LevelContactTest, AnotherGoalEntrySchedulesAnotherPaidCompletion) {
    this->m.prefs().set_int("Total_Cash", 100);
    for (int entry = 0; entry < 2; ++entry) {
        this->m.trigger(this->car(), active_goal(this->m));
        this->m.seconds(1);
    }
    this->m.seconds(3.5);
    EXPECT_EQ(this->m.prefs().get_int("Total_Cash"), 1100);
}

// Shows the order of work at the goal. The flags and sounds come before the second child is
// needed, so they still happen; the freeze and the delayed silencing come after it, so the one
// logged error cuts them off. That is why the fireworks still play at 4 s, past the usual three.
TYPED_TEST(LevelContactTest, GoalWithOneChildStillCompletesButDoesNotFreeze) {
    engine::GameObject& goal = active_goal(this->m);
    this->m.world().destroy(goal.child(1));
    // Lets the destruction take effect, so the goal really has one child when the vehicle enters.
    this->m.frames(1);
    this->m.trigger(this->car(), goal);
    EXPECT_EQ(this->m.errors(), 1u);
    EXPECT_TRUE(TypeParam::comflag && TypeParam::flagtrueonce);
    EXPECT_FALSE(this->car().template get_component<engine::Rigidbody>()->is_kinematic);
    this->m.seconds(4);
    EXPECT_TRUE(this->playing("Fireworks")) << "AudioStop never started";
}

// Each mode's vehicle sets its own mode's flags only.
TEST(LevelContactFlagsTest, WaterInOneModeLeavesTheOtherModesFlagsAlone) {
    MissionWorld m;
    auto& snow = start_level<level::ModeTwo_Scripts>(m, 3);
    // All four flags are static and may hold a value from an earlier test, so they are cleared
    // before the one contact that is to set a single one of them.
    level::Controller_Script::failfalg = level::ModeTwo_Scripts::failfalg = false;
    level::DesertMode_Script::failfalg = level::MountainMode_Script::failfalg = false;
    m.trigger(*snow.playercar, *m.world().find_with_tag("Water"));
    EXPECT_TRUE(level::ModeTwo_Scripts::failfalg);
    EXPECT_FALSE(level::Controller_Script::failfalg);
    EXPECT_FALSE(level::DesertMode_Script::failfalg);
    EXPECT_FALSE(level::MountainMode_Script::failfalg);
}

} // namespace
