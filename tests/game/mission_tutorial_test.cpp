// The one-time tutorial overlay over the first level.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "engine/app/input.h"
#include "engine/app/prefs.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"
#include "menus/tutorialscript.h"
#include "mission_world.h"

using mission_test::live;
using mission_test::MissionWorld;
using mission_test::start_level;

namespace {

// Checks the tutorial hints laid over the first level: when they appear, that they stop game time,
// and what presses or closes them. SetUp starts level 0 with the tutorial unseen, so a test begins
// one frame in, with the overlay live and no hint up. The tests then step frames through m and
// read the outcome from the counter, the active button and the time scale, where 0 is frozen and 1
// is running.
class MissionTutorialTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ctl = &start_level<level::Controller_Script>(m, 0, 0, /*tutorial_seen=*/false);
        tut = &m.first<menus::tutorialscript>();
        ASSERT_TRUE(tut->is_live());
    }
    double scale() { return m.world().time().time_scale(); }
    // Index of the single live hint button, -1 when none is live, or -2 when several are, so
    // comparing with an index also proves that no other hint is up.
    int shown() {
        int n = 0, which = -1;
        for (int i = 0; i < tut->allbutton.size(); ++i)
            if (live(tut->allbutton[i])) ++n, which = i;
        return n == 1 ? which : n == 0 ? -1 : -2;
    }

    // Owns the world that ctl and tut point into; SetUp fills both once the scene is loaded.
    MissionWorld m;
    level::Controller_Script* ctl = nullptr;
    menus::tutorialscript* tut = nullptr;
};

TEST_F(MissionTutorialTest, FirstHintFreezesTheLevelThreeSecondsInUntilPressed) {
    EXPECT_TRUE(live(ctl->JeepMan));
    // At 60 frames a second this is 174 frames on top of SetUp's one; the 12 frames below carry
    // the run past the three-second mark.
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

// The keyboard's key for the hinted control counts as pressing the hint: the throttle for GAS,
// and likewise the other steps' keys; other keys, or keys before a hint shows, do nothing.
TEST_F(MissionTutorialTest, TheKeyOfTheHintedControlPressesTheHint) {
    engine::Input& input = m.world().input();
    auto tap = [&](engine::Key key) {
        input.press_key(key);
        // The key is held for one whole frame so that the overlay can see it down, and the frame
        // after the release keeps successive taps apart.
        m.frames(1);
        input.release_key(key);
        m.frames(1);
    };
    tap(engine::Key::up);
    EXPECT_EQ(tut->counter, 0) << "no hint shows yet";
    m.seconds(3.1);
    ASSERT_EQ(shown(), 0);
    for (engine::Key other : {engine::Key::left, engine::Key::down, engine::Key::space}) tap(other);
    EXPECT_EQ(shown(), 0) << "keys of other controls leave the GAS hint up";
    EXPECT_EQ(scale(), 0.0);
    tap(engine::Key::w);
    EXPECT_EQ(shown(), -1);
    EXPECT_EQ(scale(), 1.0);
    EXPECT_EQ(tut->counter, 1);

    const std::pair<int, engine::Key> steps[] = {{1, engine::Key::s}, {2, engine::Key::a}, {3, engine::Key::right}};
    for (const auto& [step, key] : steps) {
        SCOPED_TRACE(step);
        // A press does not bring up the next hint, so counter, button and frozen clock are staged
        // by hand for each step.
        tut->counter = step;
        tut->allbutton[step]->set_active(true);
        m.world().time().set_time_scale(0);
        tap(key);
        EXPECT_FALSE(tut->allbutton[step]->active_self());
        EXPECT_EQ(scale(), 1.0);
    }
}

// The overlay lies under the HUD's canvas: a panel that opens covers it and its close button.
TEST_F(MissionTutorialTest, APanelCoversTheOverlaysCloseButton) {
    engine::GameObject* close = m.world().find("TutorialCanvas/CloseButton");
    ASSERT_NE(close, nullptr);
    engine::UiSystem& ui = m.world().ui();
    const glm::vec4 r = ui.screen_rect_of(*close);
    // The rectangle holds a corner in x and y and its size in z and w.
    const glm::vec2 centre{r.x + r.z / 2, r.y + r.w / 2};
    EXPECT_EQ(ui.button_at(m.world(), centre), close->get_component<engine::Button>());
    ctl->failpannel->set_active(true);
    EXPECT_NE(ui.button_at(m.world(), centre), close->get_component<engine::Button>());
    const auto drawn = ui.draw_order(m.world());
    EXPECT_LT(std::find(drawn.begin(), drawn.end(), close) - drawn.begin(),
              std::find(drawn.begin(), drawn.end(), ctl->failpannel.get()) - drawn.begin())
        << "drawn beneath the panel";
}

TEST_F(MissionTutorialTest, PressesPastTheFourthStepStayOnStepThree) {
    // Six presses against four steps: the counter must stop at 3, not run on to 6.
    for (int press = 0; press < 6; ++press) tut->buttonpressed();
    EXPECT_EQ(tut->counter, 3);
    tut->allbutton[3]->set_active(true);
    tut->buttonpressed();
    EXPECT_FALSE(tut->allbutton[3]->active_self());
    EXPECT_EQ(tut->counter, 3);
}

TEST_F(MissionTutorialTest, CloseHidesOverlayAndLastHintAndLetsTheLevelRun) {
    m.seconds(3.1);
    ASSERT_EQ(scale(), 0.0);
    // Switched on first, so that finding it off afterwards proves closetut hid it.
    tut->lasthand->set_active(true);
    tut->closetut();
    EXPECT_FALSE(live(ctl->tutorialcanavas));
    EXPECT_FALSE(tut->lasthand->active_self());
    EXPECT_EQ(scale(), 1.0);
    EXPECT_EQ(m.prefs().get_int("tut"), 1);
}

TEST_F(MissionTutorialTest, DelayedNextHintShowsAfterFourSeconds) {
    // Left running, the first hint would come up at three seconds and freeze time before the
    // four-second wait is over.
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
