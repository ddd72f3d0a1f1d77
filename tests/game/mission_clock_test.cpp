// The level countdown: what it shows, when it runs out, and that pausing does not hold it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/prefs.h"
#include "mission_world.h"

using mission_test::MissionWorld;
using mission_test::ModeNames;
using mission_test::start_level;

namespace {

// Starts level 0 of the jungle with a time limit of `limit` seconds.
level::Controller_Script& start_with_limit(MissionWorld& m, int limit) {
    // The order matters: the preferences are written before the scene loads, and the limit is
    // replaced before the first frame, because that frame starts the countdown and already writes
    // the display.
    m.prefs().set_int("CurrentLevel", 0);
    m.prefs().set_int("tut", 1);
    m.load("junglemode");
    auto& ctl = m.first<level::Controller_Script>();
    ctl.alltimes[0] = limit;
    m.frames(1);
    return ctl;
}

// The first frame takes one second off at once, so a limit of 90 opens with 01:29. After 89 s the
// display reads 00:00 but TimeOver is still false; it turns true at 90 s.
TEST(MissionClockTest, ShowsTheRemainingTimeFromTheFirstFrameAndRunsOutAfterTheLimit) {
    struct Seen {
        double after; // seconds since the start frame
        const char* text;
        bool over;
    };
    struct Case {
        int limit;
        std::vector<Seen> seen;
    };
    // The display puts a plain "0" before the minutes, so 605 s reads 010:05 and 599 s reads
    // 09:59. Limits of zero or below are over on the first frame and show 00:00 rather than a
    // negative time.
    const Case cases[] = {
        {90,
         {{0, "01:29", false},
          {29, "01:00", false},
          {30, "00:59", false},
          {80, "00:09", false},
          {89, "00:00", false},
          {90, "00:00", true}}},
        {606, {{0, "010:05", false}, {5, "010:00", false}, {6, "09:59", false}}},
        {5, {{0, "00:04", false}, {4, "00:00", false}, {5, "00:00", true}}},
        {0, {{0, "00:00", true}}},
        {-3, {{0, "00:00", true}}},
    };
    for (const Case& c : cases) {
        MissionWorld m;
        auto& ctl = start_with_limit(m, c.limit);
        double elapsed = 0;
        for (const Seen& s : c.seen) {
            // `after` counts from the start frame, so only the difference is run: for the limit of
            // 90 that is 0, 29, 1, 50, 9 and 1 s.
            m.seconds(s.after - elapsed);
            elapsed = s.after;
            SCOPED_TRACE("limit " + std::to_string(c.limit) + " after " + std::to_string(s.after) + " s");
            EXPECT_EQ(ctl.TimeDisplay->text, s.text);
            EXPECT_EQ(ctl.TimeOver, s.over);
        }
    }
}

// The last second matters as much as the first twenty: going from 01:29 to 01:28 shows that the
// stopped time was not made up afterwards.
TEST(MissionClockTest, StandsStillOnlyWhileTheTimeScaleIsZero) {
    MissionWorld m;
    auto& ctl = start_with_limit(m, 90);
    m.world().time().set_time_scale(0);
    m.seconds(20);
    EXPECT_EQ(ctl.TimeDisplay->text, "01:29");
    m.world().time().set_time_scale(1);
    m.seconds(1);
    EXPECT_EQ(ctl.TimeDisplay->text, "01:28");
}

template <class Controller> class MissionClockPauseTest : public ::testing::Test {};
TYPED_TEST_SUITE(MissionClockPauseTest, mission_test::AllControllers);

TYPED_TEST(MissionClockPauseTest, RunsOnWhileThePanelIsUp) {
    MissionWorld m;
    TypeParam& ctl = start_level<TypeParam>(m, 0);
    const int limit = ctl.alltimes[0];
    // The test uses up 15 s of the limit, so 20 keeps the countdown from running out before the
    // last check.
    ASSERT_GE(limit, 20);
    // The display as the countdown writes it with `left` seconds to go.
    auto reads = [](int left) {
        // For example, 85 s left gives "01:25" and 65 s gives "01:05".
        return "0" + std::to_string(left / 60) + (left % 60 < 10 ? ":0" : ":") + std::to_string(left % 60);
    };
    m.seconds(4);
    // The first frame took one second and four more have passed, hence 5 off the limit. The ten
    // paused seconds below make it 15.
    ASSERT_EQ(ctl.TimeDisplay->text, reads(limit - 5));
    ctl.pausebtn();
    m.seconds(10);
    ctl.resumebtn();
    EXPECT_EQ(ctl.TimeDisplay->text, reads(limit - 15));
    EXPECT_EQ(m.world().time().time_scale(), 1.0);
}

// Timerstop is true while the level runs and false while it is paused. The other three controllers
// have no such field, so this is not a typed test.
TEST(MissionClockTest, MountainTimerstopFollowsPauseAndResume) {
    MissionWorld m;
    auto& ctl = start_level<level::MountainMode_Script>(m, 2);
    EXPECT_TRUE(ctl.Timerstop);
    ctl.pausebtn();
    EXPECT_FALSE(ctl.Timerstop);
    m.seconds(1);
    ctl.resumebtn();
    EXPECT_TRUE(ctl.Timerstop);
}

} // namespace
