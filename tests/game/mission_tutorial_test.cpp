// The one-time tutorial overlay over the first level.
#include <gtest/gtest.h>

#include "engine/app/prefs.h"
#include "menus/tutorialscript.h"
#include "mission_world.h"

using mission_test::live;
using mission_test::MissionWorld;
using mission_test::start_level;

namespace {

// Starts on the first level with the first vehicle and the tutorial unseen. The start-up frame has
// already run when a test body begins, so one sixtieth of a second of level time has passed.
class MissionTutorialTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ctl = &start_level<level::Controller_Script>(m, 0, 0, /*tutorial_seen=*/false);
        tut = &m.first<menus::tutorialscript>();
        ASSERT_TRUE(tut->is_live());
    }
    double scale() { return m.world().time().time_scale(); }
    // Gives the index of the single live hint, -1 when none is live and -2 when several are, so
    // overlapping hints cannot pass for a valid index.
    int shown() {
        int n = 0, which = -1;
        for (int i = 0; i < tut->allbutton.size(); ++i)
            if (live(tut->allbutton[i])) ++n, which = i;
        return n == 1 ? which : n == 0 ? -1 : -2;
    }

    MissionWorld m;
    level::Controller_Script* ctl = nullptr;
    menus::tutorialscript* tut = nullptr;
};

TEST_F(MissionTutorialTest, FirstHintFreezesTheLevelThreeSecondsInUntilPressed) {
    EXPECT_TRUE(live(ctl->JeepMan));
    // 174 frames on top of the start-up frame make about 2.92 seconds, just short of the delay;
    // the 12 frames further down carry it past three.
    m.seconds(2.9);
    EXPECT_EQ(shown(), -1);
    EXPECT_EQ(scale(), 1.0) << "the level runs under the overlay";
    m.seconds(0.2);
    EXPECT_EQ(shown(), 0);
    EXPECT_EQ(scale(), 0.0);
    const std::string frozen = ctl->TimeDisplay->text;
    m.seconds(120);
    EXPECT_EQ(ctl->TimeDisplay->text, frozen);
    EXPECT_EQ(shown(), 0);

    tut->buttonpressed();
    EXPECT_EQ(scale(), 1.0);
    EXPECT_EQ(shown(), -1);
    EXPECT_EQ(tut->counter, 1);
    m.seconds(10);
    EXPECT_EQ(shown(), -1) << "nothing shows the next hint by itself";
}

TEST_F(MissionTutorialTest, PressesPastTheFourthStepStayOnStepThree) {
    for (int press = 0; press < 6; ++press) tut->buttonpressed();
    EXPECT_EQ(tut->counter, 3);
    // Shown by hand so that there is a hint for the press to hide while the counter stays at 3.
    tut->allbutton[3]->set_active(true);
    tut->buttonpressed();
    EXPECT_FALSE(tut->allbutton[3]->active_self());
    EXPECT_EQ(tut->counter, 3);
}

TEST_F(MissionTutorialTest, CloseHidesOverlayAndLastHintAndLetsTheLevelRun) {
    m.seconds(3.1);
    ASSERT_EQ(scale(), 0.0);
    tut->lasthand->set_active(true);
    tut->closetut();
    EXPECT_FALSE(live(ctl->tutorialcanavas));
    EXPECT_FALSE(tut->lasthand->active_self());
    EXPECT_EQ(scale(), 1.0);
    EXPECT_EQ(m.prefs().get_int("tut"), 1);
}

TEST_F(MissionTutorialTest, DelayedNextHintShowsAfterFourSeconds) {
    // The start-up delay would come due at three seconds, inside this wait, and freeze the level.
    tut->stop_routine("Delayfirsthand");
    tut->counter = 2;
    tut->start_routine("Delaynextmove");
    m.seconds(3.9);
    EXPECT_NE(shown(), 2);
    m.seconds(0.2);
    EXPECT_TRUE(live(tut->allbutton[2]));
    EXPECT_EQ(scale(), 0.0);
}

} // namespace
