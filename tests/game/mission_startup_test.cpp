// Setting a mission level up from the saved choices, in all four scenes.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "backends/null/null_audio_out.h"
#include "engine/app/prefs.h"
#include "engine/core/transform.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "mission_world.h"
#include "vehicle/on_screen_controls.h"

using mission_test::live;
using mission_test::MissionWorld;
using mission_test::ModeNames;
using mission_test::start_level;

namespace {

// Starts mission levels from saved prefs and checks what the first frame sets up: vehicle, spawn,
// materials, level objects, volume, countdown, tutorial and controls. Most tests go through
// start_level; those that must change something between the load and the first frame load the
// scene themselves and then run a frame. Start-up is a sequence of steps that ends at the first
// one that fails, so the error tests check both what ran before the failure and what did not run
// after it. The typed tests cover the controllers in the shared list, the plain ones the rules of
// single scenes.
template <class Controller> class MissionStartupTest : public ::testing::Test {};
TYPED_TEST_SUITE(MissionStartupTest, mission_test::AllControllers);

// Index of the material a level uses out of three, repeating along the levels: 0, 3, 6 and 9 give
// 0, level 4 gives 1 and level 5 gives 2.
int material_group(int level) { return level % 3; }

TYPED_TEST(MissionStartupTest, ChosenVehicleStandsOnTheLevelsSpawnWithOnlyItsLevelLive) {
    struct Case {
        int vehicle, level;
    };
    // The cases cover all three vehicles, all three material groups, and the first and last level.
    for (Case c : {Case{2, 4}, Case{0, 0}, Case{1, 9}, Case{2, 5}}) {
        SCOPED_TRACE("vehicle " + std::to_string(c.vehicle) + ", level " + std::to_string(c.level));
        MissionWorld m;
        m.prefs().set_float("soundvalue", 0.4f);
        TypeParam& ctl = start_level<TypeParam>(m, c.level, c.vehicle);

        EXPECT_EQ(m.world().time().time_scale(), 1.0);
        for (int v = 0; v < ctl.allcars.size(); ++v) EXPECT_EQ(live(ctl.allcars[v]), v == c.vehicle) << v;
        // playercar must be the very object from the list, since the other checks and the goal
        // contacts go through it.
        EXPECT_EQ(ctl.playercar.get(), ctl.allcars[c.vehicle].get());
        for (int l = 0; l < ctl.all_levles.size(); ++l) EXPECT_EQ(live(ctl.all_levles[l]), l == c.level) << l;

        const engine::Transform& car = ctl.playercar->transform();
        const engine::Transform& spawn = ctl.playerspawnpos[c.level]->transform();
        EXPECT_NEAR(glm::distance(car.position(), spawn.position()), 0.0f, 1e-4f);
        // A quaternion and its negative describe the same rotation, so the dot product may be 1 or
        // -1 and its size is compared.
        EXPECT_NEAR(std::abs(glm::dot(car.rotation(), spawn.rotation())), 1.0f, 1e-5f);

        const int k = material_group(c.level);
        // All three vehicle bodies get the level's material, not just the chosen vehicle's.
        EXPECT_EQ(ctl.playerbody[0]->template get_component<engine::MeshRenderer>()->material, ctl.player1[k]);
        EXPECT_EQ(ctl.playerbody[1]->template get_component<engine::MeshRenderer>()->material, ctl.player2[k]);
        EXPECT_EQ(ctl.playerbody[2]->template get_component<engine::MeshRenderer>()->material, ctl.player3[k]);

        EXPECT_FLOAT_EQ(ctl.soundslider->value, 0.4f);
        EXPECT_FLOAT_EQ(m.world().listener_volume(), 0.4f);
        // The first frame already takes one second off, so the display starts at the limit minus
        // one.
        EXPECT_EQ(ctl.TimeDisplay->text, level::countdown_text(ctl.alltimes[c.level] - 1));
        ASSERT_TRUE(ctl.LevelDisplay);
        // Levels are counted from 0 in the prefs and from 1 on screen, so level 4 reads LEVEL 5.
        EXPECT_EQ(ctl.LevelDisplay->text, "LEVEL " + std::to_string(c.level + 1));
        EXPECT_FALSE(ctl.TimeOver);
        EXPECT_FALSE(live(ctl.tutorialcanavas));
        EXPECT_EQ(m.errors(), 0u);
    }
}

TYPED_TEST(MissionStartupTest, TutorialShowsOnTheFirstLevelOnceForEveryMode) {
    MissionWorld m;
    TypeParam& ctl = start_level<TypeParam>(m, 0, 0, /*tutorial_seen=*/false);
    EXPECT_TRUE(live(ctl.tutorialcanavas));
    // The tutorial is marked as seen as soon as it is shown, not when the player closes it.
    EXPECT_EQ(m.prefs().get_int("tut"), 1);
    // Level 0 of this mode normally leaves JeepMan off, as 0 % 3 is 0; with the tutorial showing
    // it is on. The branch is compiled for this controller alone.
    if constexpr (std::is_same_v<TypeParam, level::ModeTwo_Scripts>) {
        EXPECT_TRUE(live(ctl.JeepMan));
    }

    // "tut" is shared: the first level of another mode, or this one again, shows no overlay.
    for (const char* scene : {"junglemode", "SnowMode", "DesertScene", "MountainScene"}) {
        m.load(scene);
        m.frames(1);
        // The overlay is looked up by its path because each scene has its own controller type, so
        // ctl's type would not fit them all.
        EXPECT_FALSE(m.at("TutorialCanvas").active_in_hierarchy()) << scene;
    }
}

// Starting on level 3 must leave "tut" at 0, or the overlay would be lost for a later start on the
// first level.
TYPED_TEST(MissionStartupTest, TutorialWaitsForTheFirstLevel) {
    MissionWorld m;
    TypeParam& ctl = start_level<TypeParam>(m, 3, 0, /*tutorial_seen=*/false);
    EXPECT_FALSE(live(ctl.tutorialcanavas));
    EXPECT_EQ(m.prefs().get_int("tut"), 0);
}

TYPED_TEST(MissionStartupTest, VolumeSliderDrivesListenerAndStoreEveryFrame) {
    MissionWorld m;
    TypeParam& ctl = start_level<TypeParam>(m, 1);
    // One frame carries the slider's value to the world's listener, the audio backend and the
    // saved pref.
    ctl.soundslider->set_value(0.25f);
    m.frames(1);
    EXPECT_FLOAT_EQ(m.world().listener_volume(), 0.25f);
    EXPECT_FLOAT_EQ(m.backends.audio->listener_volume(), 0.25f);
    EXPECT_FLOAT_EQ(m.prefs().get_float("soundvalue"), 0.25f);
}

// Level 10 is one past the last index of the ten-level lists.
TYPED_TEST(MissionStartupTest, LevelBeyondTheListsStopsStartUpAtTheFailingStep) {
    MissionWorld m;
    TypeParam& ctl = start_level<TypeParam>(m, 10, 1);
    // The vehicle came (step 3); the spawn lookup failed, so no level, no countdown.
    EXPECT_TRUE(live(ctl.playercar));
    // One error in total: the failed lookup ends start-up, so no later step adds its own.
    EXPECT_EQ(m.errors(), 1u);
    for (int l = 0; l < ctl.all_levles.size(); ++l) EXPECT_FALSE(live(ctl.all_levles[l]));
    // Two seconds would be enough for a running countdown to change the text.
    m.seconds(2);
    EXPECT_EQ(ctl.TimeDisplay->text, "00:00") << "the scene's own text stays";
    EXPECT_FALSE(ctl.TimeOver);
}

// Only the jungle scene hands "ControllType" to the on-screen controls.
TEST(MissionStartupControlsTest, OnlyJungleSwitchesTheControlType) {
    struct Case {
        const char* scene;
        int saved;
        int shown;
    };
    // A shown type of 2 with 0 saved means the saved value was not passed on, as in the last three
    // rows. The jungle row with 0 is the one that proves the hand-over, since 2 also appears
    // without it.
    for (Case c : {Case{"junglemode", 0, 0}, Case{"junglemode", 2, 2}, Case{"SnowMode", 0, 2},
                   Case{"DesertScene", 0, 2}, Case{"MountainScene", 0, 2}}) {
        MissionWorld m;
        m.prefs().set_int("ControllType", c.saved);
        m.prefs().set_int("tut", 1);
        m.load(c.scene);
        m.frames(1);
        EXPECT_EQ(m.first<vehicle::OnScreenControls>().control_type(), c.shown) << c.scene;
        // Start-up reads the saved type without writing it back, even where the controls show
        // another.
        EXPECT_EQ(m.prefs().get_int("ControllType"), c.saved);
    }
}

TEST(MissionStartupControlsTest, ControlsObjectWithoutControlsIsAConfigurationError) {
    MissionWorld m;
    m.prefs().set_int("tut", 1);
    m.load("junglemode");
    auto& ctl = m.first<level::Controller_Script>();
    // The reference is swapped after the load and before the first frame, so start-up meets an
    // object that exists but carries no controls. The vehicle stays off because the controls step
    // comes before the one that brings it in.
    ctl.Canvaobject = engine::Ref<engine::GameObject>(m.at("Environment"));
    m.frames(1);
    EXPECT_EQ(m.errors(), 1u);
    EXPECT_FALSE(live(ctl.playercar)) << "nothing after the failing step runs";
}

// Step 8 of the jungle start-up, every row.
TEST(MissionStartupLevelObjectsTest, JungleGroupsPerLevel) {
    struct Row {
        int level;
        bool g1, g2, g3, g4, g5, jeepman;
    };
    // The flags follow the field order after the level, so the row for level 4 expects g3, g4 and
    // JeepMan on and the rest off.
    const Row rows[] = {
        {0, 0, 0, 1, 1, 0, 1}, {1, 0, 0, 0, 0, 0, 0}, {2, 0, 1, 0, 0, 0, 0}, {3, 0, 1, 0, 0, 0, 0},
        {4, 0, 0, 1, 1, 0, 1}, {5, 0, 0, 0, 0, 0, 0}, {6, 1, 0, 0, 0, 0, 1}, {7, 1, 0, 0, 0, 0, 1},
        {8, 0, 0, 0, 0, 1, 1}, {9, 0, 0, 0, 0, 1, 1},
    };
    for (const Row& r : rows) {
        // A fresh world for each row keeps objects and prefs of one level from reaching the next.
        MissionWorld m;
        auto& ctl = start_level<level::Controller_Script>(m, r.level);
        SCOPED_TRACE("level " + std::to_string(r.level));
        EXPECT_EQ(live(ctl.g1), r.g1);
        EXPECT_EQ(live(ctl.g2), r.g2);
        EXPECT_EQ(live(ctl.g3), r.g3);
        EXPECT_EQ(live(ctl.g4), r.g4);
        EXPECT_EQ(live(ctl.g5), r.g5);
        EXPECT_EQ(live(ctl.JeepMan), r.jeepman);
    }
}

TEST(MissionStartupLevelObjectsTest, SnowGroupOnSevenAndEightJeepManWithTheMaterials) {
    for (int l = 0; l < 10; ++l) {
        MissionWorld m;
        auto& ctl = start_level<level::ModeTwo_Scripts>(m, l);
        EXPECT_EQ(live(ctl.g1), l == 7 || l == 8) << l;
        // With the tutorial already seen, JeepMan is off on levels 0, 3, 6 and 9 and on for the
        // others.
        EXPECT_EQ(live(ctl.JeepMan), l % 3 != 0) << l;
    }
}

TEST(MissionStartupLevelObjectsTest, DesertOffersTheNextModeButtonFromTheStartOfLevelNine) {
    // Level 8 is the control: the swap must appear on the last level and not one earlier.
    for (int l : {8, 9}) {
        MissionWorld m;
        auto& ctl = start_level<level::DesertMode_Script>(m, l);
        const bool swapped = l == 9;
        EXPECT_EQ(ctl.nextbutton->template get_component<engine::Image>()->enabled(), !swapped) << l;
        EXPECT_EQ(ctl.nextbutton->template get_component<engine::Button>()->enabled(), !swapped) << l;
        EXPECT_EQ(ctl.nextformode->active_self(), swapped) << l;
    }
    // The other modes swap it only at completion.
    MissionWorld m;
    // Level 9 again, so the last level by itself does not bring the swap at start-up in this mode.
    auto& ctl = start_level<level::MountainMode_Script>(m, 9);
    EXPECT_FALSE(ctl.nextformode->active_self());
}

} // namespace
