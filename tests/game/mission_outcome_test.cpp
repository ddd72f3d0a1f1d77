// Completion and failure: the outcome flags, the reward and unlock, and the odd rules that come
// with flags that live for the whole program run.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "engine/app/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "mission_world.h"

using mission_test::active_goal;
using mission_test::live;
using mission_test::MissionWorld;
using mission_test::ModeNames;
using mission_test::start_level;

namespace {

// Plays mission levels through to completion or failure and checks the panels, the flags and the
// stored cash, unlock and level for each controller type. A test saves its choices and loads the
// scene with start, drives into the goal with reach_goal or lets the countdown end with run_out,
// then reads the controller and the prefs. The controllers' flags are static and outlive a scene
// load, so a test resets them, sets them by hand or builds on what its previous run left. Outcomes
// are taken up by a check that runs once a frame, so an event needs one more frame to show.
template <class Controller> class MissionOutcomeTest : public ::testing::Test {
  protected:
    using Names = ModeNames<Controller>;

    /// Starts `level` with a time limit of `limit` seconds (0 keeps the scene's).
    Controller& start(int level, int limit = 0) {
        mission.prefs().set_int(Names::level_key, level);
        mission.prefs().set_int("tut", 1);
        mission.load(Names::scene);
        Controller& ctl = mission.first<Controller>();
        // The limit must go in between the load and the first frame, because start-up runs in that
        // frame and starts the countdown from this entry.
        if (limit) ctl.alltimes[level] = limit;
        mission.frames(1);
        return ctl;
    }
    /// Drives the vehicle into the goal and lets the next outcome check take it up.
    void reach_goal(Controller& ctl) {
        mission.trigger(*ctl.playercar, active_goal(mission));
        mission.frames(1);
    }
    /// Runs frames until the countdown has run out.
    void run_out(Controller& ctl) {
        // The bound of 400 simulated seconds makes a countdown that never ends fail the assertion
        // below instead of hanging the test.
        for (int i = 0; i < 400 * mission_test::fps && !ctl.TimeOver; ++i) mission.frames(1);
        // A failed ASSERT returns from this helper only; the calling test carries on.
        ASSERT_TRUE(ctl.TimeOver);
        mission.frames(1);
    }

    MissionWorld mission;
};
TYPED_TEST_SUITE(MissionOutcomeTest, mission_test::AllControllers);

TYPED_TEST(MissionOutcomeTest, GoalPaysEveryTimeAndUnlocksOnlyFromTheHighestLevel) {
    // A level unlocks the next one only when it equals the stored unlock: 4 with 4 gives 5, while
    // 2 with 5 leaves 5. Level 9 is the last, so 9 stays 9.
    struct Case {
        int level, unlocked, unlocked_after;
    };
    for (Case c : {Case{4, 4, 5}, Case{2, 5, 5}, Case{0, 0, 1}, Case{8, 8, 9}, Case{9, 9, 9}}) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", unlocked " + std::to_string(c.unlocked));
        MissionWorld& m = this->mission;
        // The cases share one world and one program run, so flags left by the previous case would
        // otherwise carry into this one.
        level::reset_statics();
        m.prefs().set_int(TestFixture::Names::unlock_key, c.unlocked);
        m.prefs().set_int("Total_Cash", 100);
        TypeParam& ctl = this->start(c.level);
        this->reach_goal(ctl);
        EXPECT_FALSE(TypeParam::comflag);
        EXPECT_FALSE(TypeParam::flagtrueonce);

        // 2.9 s and then 0.2 s more bracket the 3 s delay from both sides; the reward is 500, so
        // 100 becomes 600.
        m.seconds(2.9);
        EXPECT_EQ(m.prefs().get_int("Total_Cash"), 100) << "the reward waits 3 s";
        m.seconds(0.2);
        EXPECT_EQ(m.prefs().get_int("Total_Cash"), 600);
        EXPECT_EQ(m.prefs().get_int(TestFixture::Names::unlock_key), c.unlocked_after);
        // Completing a level does not move the saved level on; that happens in nextbtn.
        EXPECT_EQ(m.prefs().get_int(TestFixture::Names::level_key), c.level);
        EXPECT_TRUE(live(ctl.adLoading));
        EXPECT_FALSE(live(ctl.compannel));
        EXPECT_FALSE(live(ctl.allcontrollbtnspannel));
        EXPECT_FALSE(live(ctl.allcameras));
        EXPECT_TRUE(live(ctl.cameraobject));
        EXPECT_TRUE(live(ctl.playercar)) << "the frozen vehicle stays";

        const bool last = c.level == 9;
        // The next button is hidden by disabling its image and button components, and on the last
        // level nextformode is activated in its place.
        EXPECT_EQ(ctl.nextbutton->template get_component<engine::Image>()->enabled(), !last);
        EXPECT_EQ(ctl.nextbutton->template get_component<engine::Button>()->enabled(), !last);
        EXPECT_EQ(ctl.nextformode->active_self(), last);

        // The loading panel gives way to the complete panel about a second after the reward, which
        // is why other tests wait 4.1 s after the goal.
        m.seconds(1);
        EXPECT_FALSE(live(ctl.adLoading));
        EXPECT_TRUE(live(ctl.compannel));
        EXPECT_EQ(m.errors(), 0u);
    }
}

// The statics are deliberately not reset between the two runs, so this also shows that a
// completion leaves the flags ready for another. Cash goes 100, 600, 1100; the second run finds 5
// unlocked for level 4 and changes nothing.
TYPED_TEST(MissionOutcomeTest, ReplayedLevelPaysAgainButUnlocksOnce) {
    MissionWorld& m = this->mission;
    m.prefs().set_int(TestFixture::Names::unlock_key, 4);
    m.prefs().set_int("Total_Cash", 100);
    for (int run = 0; run < 2; ++run) {
        TypeParam& ctl = this->start(4);
        this->reach_goal(ctl);
        m.seconds(4.1);
        EXPECT_TRUE(live(ctl.compannel));
    }
    EXPECT_EQ(m.prefs().get_int("Total_Cash"), 1100);
    EXPECT_EQ(m.prefs().get_int(TestFixture::Names::unlock_key), 5);
}

// Cash and the level counter stop at the 32-bit maximum instead of wrapping into a negative save.
TYPED_TEST(MissionOutcomeTest, RewardAndNextLevelStopAtTheIntegerMaximum) {
    MissionWorld& m = this->mission;
    constexpr int32_t max = std::numeric_limits<int32_t>::max();
    struct Case {
        int32_t cash, cash_after;
    };
    // With a reward of 500, max - 501 ends one short of the limit, max - 500 lands exactly on it,
    // and max - 499 would pass it by one and is held at max.
    for (Case c : {Case{max - 501, max - 1}, Case{max - 500, max}, Case{max - 499, max}, Case{max, max}}) {
        SCOPED_TRACE("cash " + std::to_string(c.cash));
        level::reset_statics();
        m.prefs().set_int("Total_Cash", c.cash);
        TypeParam& ctl = this->start(4);
        this->reach_goal(ctl);
        m.seconds(3.1);
        EXPECT_EQ(m.prefs().get_int("Total_Cash"), c.cash_after);
    }
    // The loop leaves level 4 saved, so the first press stores 5; with max saved, a press leaves
    // it unchanged.
    m.first<TypeParam>().nextbtn();
    EXPECT_EQ(m.prefs().get_int(TestFixture::Names::level_key), 5);
    m.prefs().set_int(TestFixture::Names::level_key, max);
    m.first<TypeParam>().nextbtn();
    EXPECT_EQ(m.prefs().get_int(TestFixture::Names::level_key), max);
    EXPECT_EQ(m.errors(), 0u);
}

// Failing needs both TimeOver and failfalg. The flag starts armed, a failure clears it, and a
// scene reload does not arm it again.
TYPED_TEST(MissionOutcomeTest, FirstTimeOutFailsAndLaterOnesWaitForWater) {
    MissionWorld& m = this->mission;
    m.prefs().set_int("Total_Cash", 100);
    TypeParam& first = this->start(3, 2);
    this->run_out(first);
    EXPECT_TRUE(live(first.failpannel));
    EXPECT_FALSE(live(first.playercar));
    EXPECT_FALSE(live(first.allcontrollbtnspannel));
    EXPECT_FALSE(live(first.allcameras));
    EXPECT_TRUE(live(first.cameraobject));
    EXPECT_FALSE(TypeParam::failfalg);
    EXPECT_EQ(m.prefs().get_int("Total_Cash"), 100);
    EXPECT_EQ(m.prefs().get_int(TestFixture::Names::level_key), 3);

    // Same program run: the failure is disarmed, so running out again does nothing...
    TypeParam& second = this->start(3, 2);
    this->run_out(second);
    m.seconds(1);
    EXPECT_FALSE(live(second.failpannel));
    EXPECT_EQ(second.TimeDisplay->text, "00:00");
    EXPECT_TRUE(live(second.playercar));

    // ...until water arms it; the time is already out, so the level fails at once.
    m.trigger(*second.playercar, *m.world().find_with_tag("Water"));
    // The contact arms the flag at once, but the panel opens only in the next frame's check, which
    // clears the flag again.
    EXPECT_TRUE(TypeParam::failfalg);
    m.frames(1);
    EXPECT_TRUE(live(second.failpannel));
    EXPECT_FALSE(TypeParam::failfalg);
}

// Running out of time does not block the goal: with failfalg clear the level stays open, and the
// goal still adds 500 to the 100.
TYPED_TEST(MissionOutcomeTest, DisarmedLevelStillCompletesAndPays) {
    MissionWorld& m = this->mission;
    m.prefs().set_int("Total_Cash", 100);
    TypeParam::failfalg = false; // as after an earlier failure in this run
    TypeParam& ctl = this->start(1, 2);
    this->run_out(ctl);
    this->reach_goal(ctl);
    m.seconds(4.1);
    EXPECT_TRUE(live(ctl.compannel));
    EXPECT_FALSE(live(ctl.failpannel));
    EXPECT_EQ(m.prefs().get_int("Total_Cash"), 600);
}

TYPED_TEST(MissionOutcomeTest, WaterWithTimeLeftFailsOnlyWhenTheTimeRunsOut) {
    MissionWorld& m = this->mission;
    TypeParam::failfalg = false;
    TypeParam& ctl = this->start(2, 10);
    m.seconds(3);
    // Here water is hit as a solid collision, where the previous water test used a trigger
    // contact; both arm the failure.
    m.collide(*ctl.playercar, *m.world().find_with_tag("Water"));
    EXPECT_TRUE(TypeParam::failfalg);
    // 3 s and 5 s make 8 of the 10 s limit, so time is still left at the next check.
    m.seconds(5);
    EXPECT_FALSE(live(ctl.failpannel)) << "water alone does not end the level";
    this->run_out(ctl);
    EXPECT_TRUE(live(ctl.failpannel));
}

TYPED_TEST(MissionOutcomeTest, FailureWinsWhenGoalAndTimeOutMeetInOneCheck) {
    MissionWorld& m = this->mission;
    m.prefs().set_int("Total_Cash", 100);
    TypeParam& ctl = this->start(5, 2);
    // This loop stands in for run_out, whose extra frame would let the check take the failure
    // before the goal is reached.
    for (int i = 0; i < 5 * mission_test::fps && !ctl.TimeOver; ++i) m.frames(1);
    ASSERT_TRUE(ctl.TimeOver);
    // The countdown ran out after this frame's check; the goal comes before the next one.
    m.trigger(*ctl.playercar, active_goal(m));
    m.frames(1);
    EXPECT_TRUE(live(ctl.failpannel));
    EXPECT_FALSE(TypeParam::flagtrueonce);
    EXPECT_TRUE(TypeParam::comflag) << "only the failure's own trigger is cleared";
    // Five seconds outlasts both the 3 s reward delay and the opening of the complete panel.
    m.seconds(5);
    EXPECT_EQ(m.prefs().get_int("Total_Cash"), 100) << "the completion was dropped";
    EXPECT_FALSE(live(ctl.compannel));
}

// Reaching the goal does not stop the countdown. Of the 20 s limit, 7 + 4.1 + 8.5 = 19.6 s pass
// without a failure, and one more second takes it past the end.
TYPED_TEST(MissionOutcomeTest, TimeRunningOutAfterTheGoalStillFailsOverTheCompletePanel) {
    MissionWorld& m = this->mission;
    m.prefs().set_int("Total_Cash", 100);
    TypeParam& ctl = this->start(2, 20);
    m.seconds(7);
    // The display is already one second down after the first frame, so 7 s into a limit of 20 it
    // reads 20 - 1 - 7 = 12.
    ASSERT_EQ(ctl.TimeDisplay->text, "00:12");
    this->reach_goal(ctl);
    m.seconds(4.1);
    EXPECT_TRUE(live(ctl.compannel));
    EXPECT_EQ(m.prefs().get_int("Total_Cash"), 600);
    ASSERT_TRUE(ctl.RewardDisplay);
    EXPECT_EQ(ctl.RewardDisplay->text, "+500") << "the panel shows what the goal paid";
    m.seconds(8.5);
    EXPECT_FALSE(live(ctl.failpannel));
    m.seconds(1);
    EXPECT_TRUE(live(ctl.failpannel));
    EXPECT_TRUE(live(ctl.compannel));
    EXPECT_EQ(m.prefs().get_int("Total_Cash"), 600) << "the reward stays";
}

} // namespace
