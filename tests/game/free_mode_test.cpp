// Free drive: the clock and its text, checkpoints adding time, the pause, settings and fail
// panels, the buttons, the chosen vehicle and the package camera that follows it.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ads_world.h"
#include "app/game_setup.h"
#include "backends/null/null_app_backend.h"
#include "backends/null/null_audio_out.h"
#include "backends/null/null_services.h"
#include "engine/app/prefs.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/scene/scene_manager.h"
#include "free_drive_scene.h"
#include "quiet_ad_service.h"
#include "vehicle/vehicle_camera.h"

using engine::GameObject;
using free_drive_test::build_free_drive;
using free_drive_test::enter;
using free_drive_test::FreeDriveScene;

namespace {

/// A run on a three-scene build list ("Splash", "MainMenu", "FreeMode") whose active scene is
/// "FreeMode", built in code.
class FreeDriveTest : public ::testing::Test {
  protected:
    // Empties the log first, so `errors()` counts from this run only. The scene is loaded before a
    // test builds anything, because the objects of `build_free_drive` go into the active scene.
    FreeDriveTest() {
        engine::Log::get().set_echo(false);
        engine::Log::get().clear();
        std::vector<std::string> errors;
        world_ =
            offroad::make_world(engine::make_null_services(&backends), OFFROAD_FIXTURES_DIR "/freedrive", errors);
        for (const std::string& e : errors) ADD_FAILURE() << e;
        EXPECT_TRUE(world().scenes().load_now("FreeMode"));
        ads::reset_statics();
        ads_test::quiet_ad_service(world());
    }
    // Destroys the world by hand while the log is still silent and the ad statics still hold their
    // values; left to the members' own destruction, it would go only after this body had run.
    ~FreeDriveTest() override {
        world_.reset();
        ads::reset_statics();
        engine::Log::get().set_echo(true);
    }

    engine::World& world() { return *world_; }
    /// Builds the scene and runs its first frame (the start-up).
    FreeDriveScene& start(int total_seconds, int vehicle = 0) {
        // The start-up reads this index in its first frame, so it has to be stored before
        // `frames(1)` below.
        world().prefs().set_int("vehicle", vehicle);
        scene = build_free_drive(world(), total_seconds);
        frames(1);
        return scene;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world().frame(1.0 / 60.0);
    }
    // Rounds to the nearest whole frame, so 0.5 gives 30 frames and 88 gives 5280. Frames go on
    // under a time scale of 0, which is how a test can wait while the game's clock stands still.
    void seconds(double s) { frames(static_cast<int>(std::lround(s * 60))); }
    level::FreeMode& game() { return *scene.game; }
    std::string label() { return game().timer->text; }
    // The reference must be set, since it is followed directly. An object under an inactive parent
    // counts as hidden even if it is active itself.
    bool shown(const engine::Ref<GameObject>& o) { return o->active_in_hierarchy(); }
    size_t errors() const { return engine::Log::get().count(engine::LogLevel::error); }

    // Declared before `world_`, so it outlives the world whose services were made from it.
    engine::NullBackends backends;
    FreeDriveScene scene;

  private:
    std::unique_ptr<engine::World> world_;
};

} // namespace

// Minutes are rounded down, not towards zero, and the seconds are what is left above them: -5 is
// minute -1 plus 55 seconds, hence "-1:55", and -60 is exactly "-1:0". Minutes do not wrap into
// hours, so 3600 reads "60:0".
TEST(FreeDriveClockText, MinutesAndSecondsWithoutPadding) {
    struct Case {
        int time;
        const char* text;
    };
    const Case cases[] = {{65, "1:5"},     {600, "10:0"},  {0, "0:0"},    {90, "1:30"}, {59, "0:59"},
                          {3599, "59:59"}, {3600, "60:0"}, {-5, "-1:55"}, {-60, "-1:0"}};
    for (const Case& c : cases) EXPECT_EQ(level::free_drive_clock_text(c.time), c.text) << c.time;
}

// One tick a second takes 90 to 1 after 89 s and to 0 after 90 s. Reaching 0 shows `adLoading` at
// once, and the fail panel takes its place a second later.
TEST_F(FreeDriveTest, NinetySecondsRunDownToTheFailPanel) {
    start(90);
    EXPECT_EQ(label(), "1:30");
    seconds(1);
    EXPECT_EQ(label(), "1:29");
    EXPECT_EQ(game().totalSeconds, 89);
    seconds(88);
    EXPECT_EQ(label(), "0:1");
    EXPECT_FALSE(shown(game().adLoading));
    seconds(1);
    EXPECT_EQ(label(), "0:0");
    EXPECT_TRUE(shown(game().adLoading));
    EXPECT_FALSE(shown(game().failPanel));
    seconds(1);
    EXPECT_FALSE(shown(game().adLoading));
    EXPECT_TRUE(shown(game().failPanel));
    EXPECT_FALSE(shown(game().pausePanel));
    // No tick after the time-out.
    seconds(5);
    EXPECT_EQ(label(), "0:0");
    EXPECT_EQ(game().totalSeconds, 0);
    EXPECT_EQ(errors(), 0u);
}

// With nothing left to count, the time-out begins in the start-up frame and no tick is taken, so
// the total keeps its value: -3 stays -3 and reads "-1:57".
TEST_F(FreeDriveTest, AStartValueOfZeroOrLessFailsAtOnce) {
    for (int total : {0, -3}) {
        SCOPED_TRACE(total);
        start(total);
        EXPECT_EQ(label(), level::free_drive_clock_text(total));
        EXPECT_TRUE(shown(game().adLoading));
        seconds(1);
        EXPECT_TRUE(shown(game().failPanel));
        EXPECT_EQ(game().totalSeconds, total);
        // The next `start` overwrites `scene` and with it the only pointer to this controller, so
        // it has to be destroyed before the second round.
        world().destroy(game().game_object());
        frames(1);
    }
}

// The checkpoint adds 10 to the total at once, but the text is written only by the tick. Half a
// second in, 10 becomes 20 behind an unchanged "0:10"; the tick at one second takes 1 off and
// shows "0:19".
TEST_F(FreeDriveTest, ACheckpointDuringAWaitShowsAtTheNextTick) {
    start(10);
    EXPECT_EQ(label(), "0:10");
    seconds(0.5);
    enter(world(), *scene.vehicles[0], *scene.a);
    EXPECT_EQ(game().totalSeconds, 20);
    EXPECT_EQ(label(), "0:10") << "the label waits for its tick";
    seconds(0.5);
    EXPECT_EQ(label(), "0:19");
}

// Each pass hides the checkpoint driven through, brings back the one named by `old` and then makes
// the new one `old`. A checkpoint can therefore pay again once another has been taken in between,
// as A does in the third step.
TEST_F(FreeDriveTest, CheckpointsTakenInTurnPayEachTimeAndOnlyTheLastStaysHidden) {
    start(90);
    GameObject& car = *scene.vehicles[0];
    auto& rule = car.require_component<level::FreeModePlayer>();
    struct Step {
        GameObject* through;
        bool a, b;
        int total;
    };
    const Step steps[] = {{scene.a, false, true, 100}, {scene.b, true, false, 110}, {scene.a, false, true, 120}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.through->name);
        enter(world(), car, *s.through);
        EXPECT_EQ(scene.a->active_self(), s.a);
        EXPECT_EQ(scene.b->active_self(), s.b);
        // No frame runs between the steps, so the clock cannot tick and the total moves by the
        // checkpoints' 10 seconds alone.
        EXPECT_EQ(game().totalSeconds, s.total);
        EXPECT_EQ(rule.old.get(), s.through);
    }
    EXPECT_TRUE(scene.first_old->active_self()) << "the scene's first `old` came back at the first pass";
    EXPECT_TRUE(scene.c->active_self());

    // A hidden checkpoint gets no contact, and other tags are not checkpoints.
    enter(world(), car, *scene.a);
    GameObject& goal = free_drive_test::object(world(), "Goal");
    goal.tag = "Complete";
    enter(world(), car, goal);
    EXPECT_EQ(game().totalSeconds, 120);
    EXPECT_TRUE(goal.active_self());
    EXPECT_EQ(rule.old.get(), scene.a);
}

// Settings set the time scale to 0, so 20 s of frames leave the total at 85. Pause leaves the
// scale at 1: the second in which `adLoading` gives way to the pause panel also costs a tick, from
// "1:24" to "1:23".
TEST_F(FreeDriveTest, SettingsFreezeTheClockAndPauseDoesNot) {
    start(90);
    seconds(5);
    EXPECT_EQ(label(), "1:25");
    game().Setting();
    EXPECT_TRUE(shown(game().settingsPanel));
    EXPECT_EQ(world().time().time_scale(), 0.0);
    seconds(20);
    EXPECT_EQ(label(), "1:25");
    EXPECT_EQ(game().totalSeconds, 85);
    game().BckFromSettings();
    EXPECT_FALSE(shown(game().settingsPanel));
    EXPECT_EQ(world().time().time_scale(), 1.0);
    seconds(1);
    EXPECT_EQ(label(), "1:24");

    game().Pause();
    EXPECT_TRUE(shown(game().adLoading));
    EXPECT_FALSE(shown(game().pausePanel));
    seconds(1);
    EXPECT_FALSE(shown(game().adLoading));
    EXPECT_TRUE(shown(game().pausePanel));
    EXPECT_EQ(world().time().time_scale(), 1.0);
    EXPECT_EQ(label(), "1:23") << "the clock runs under the pause panel";
    game().Resume();
    EXPECT_FALSE(shown(game().pausePanel));
}

// The two waits follow each other: the pause panel appears at 1 s, the clock reaches 0 at 2 s and
// raises `adLoading` again, and the fail panel joins at 3 s without closing the pause panel.
TEST_F(FreeDriveTest, TimeRunningOutUnderThePausePanelShowsTheFailPanelToo) {
    start(2);
    game().Pause();
    seconds(1);
    EXPECT_TRUE(shown(game().pausePanel));
    seconds(1);
    EXPECT_EQ(label(), "0:0");
    EXPECT_TRUE(shown(game().adLoading));
    seconds(1);
    EXPECT_TRUE(shown(game().pausePanel));
    EXPECT_TRUE(shown(game().failPanel));
    EXPECT_FALSE(shown(game().adLoading));
}

TEST_F(FreeDriveTest, StartActivatesTheChosenVehicleAndTheStoredVolume) {
    world().prefs().set_float("soundvalue", 0.4f);
    // A time scale of 0 can outlast the screen that set it, and the clock would then never tick,
    // so the start-up has to put it back to 1.
    world().time().set_time_scale(0);
    start(90, 2);
    EXPECT_EQ(world().time().time_scale(), 1.0);
    for (int v = 0; v < 3; ++v) EXPECT_EQ(scene.vehicles[static_cast<size_t>(v)]->active_self(), v == 2) << v;
    EXPECT_FLOAT_EQ(game().soundSlider->value, 0.4f);
    EXPECT_FLOAT_EQ(world().listener_volume(), 0.4f);
    EXPECT_EQ(game().player_vehicle(), &scene.vehicles[2]->transform());
    // Later slider moves are not applied here.
    game().soundSlider->set_value(0.9f);
    frames(1);
    EXPECT_FLOAT_EQ(world().listener_volume(), 0.4f);
    EXPECT_FLOAT_EQ(world().prefs().get_float("soundvalue"), 0.4f);
}

// Three vehicles make 0 to 2 the valid indices. The start-up stops at the bad index before it
// writes the label, which therefore keeps its empty text.
TEST_F(FreeDriveTest, AVehicleIndexOutsideTheListIsReportedAndStopsTheStartUp) {
    start(90, 3);
    EXPECT_EQ(errors(), 1u);
    EXPECT_EQ(label(), "") << "the clock never started";
}

TEST_F(FreeDriveTest, ControlButtonsSwitchTheirTwoObjectsOnly) {
    start(90);
    // A value that neither button stands to gain from writing over unnoticed: it must still be 2
    // after both, as they switch objects and store nothing.
    world().prefs().set_int("ControllType", 2);
    struct Case {
        void (level::FreeMode::*button)();
        bool steering, touch;
    };
    // The scene starts with steering shown, so `leftright` comes first to make both presses a real
    // change.
    const Case cases[] = {{&level::FreeMode::leftright, false, true}, {&level::FreeMode::steering, true, false}};
    for (const Case& c : cases) {
        (game().*c.button)();
        EXPECT_EQ(shown(game().steeringActive), c.steering);
        EXPECT_EQ(shown(game().touchActive), c.touch);
        EXPECT_EQ(world().prefs().get_int("ControllType"), 2);
    }
}

TEST_F(FreeDriveTest, MoreOpensTheStorePageSetInTheScene) {
    start(90);
    game().More();
    // Fatal, because the next line reads the first entry and must not run on an empty list.
    ASSERT_EQ(backends.app->opened_urls().size(), 1u);
    EXPECT_EQ(backends.app->opened_urls()[0], "https://offroadmissions.example/developer");
}

// Build index 1 is "MainMenu" in this fixture's list, where "Splash" is 0. Both loads take effect
// in the frame after the button.
TEST_F(FreeDriveTest, ReplyLoadsThisSceneAgainAndHomeBuildIndexOne) {
    start(90);
    seconds(3);
    game().Reply();
    frames(1);
    EXPECT_EQ(world().scenes().active_scene_name(), "FreeMode");
    EXPECT_EQ(world().find("Game"), nullptr) << "a fresh copy of the scene, routines and all gone";
    // The reload destroyed the objects `scene` points to, so a new scene must be built before
    // `game()` is used again.
    start(90);
    game().Home();
    frames(1);
    EXPECT_EQ(world().scenes().active_scene_name(), "MainMenu");
    EXPECT_EQ(errors(), 0u);
}

// The test never sets the camera's `player`; it must come to name the chosen vehicle by itself.
// The distance is measured on the ground plane, with both heights set to 0, so the camera's height
// does not count.
TEST_F(FreeDriveTest, ThePackageCameraFollowsTheChosenVehicle) {
    GameObject& cam = free_drive_test::object(world(), "DriveCamera");
    auto& camera = cam.add_component<vehicle::VehicleCamera>();
    start(90, 1);
    scene.vehicles[1]->transform().set_position({40, 0, 10});
    seconds(5);
    EXPECT_EQ(camera.player.get(), &scene.vehicles[1]->transform());
    const glm::vec3 p = cam.transform().position();
    EXPECT_LT(glm::distance(glm::vec3(p.x, 0, p.z), glm::vec3(40, 0, 10)), camera.distance + 0.5f);
}

TEST(FreeDriveAds, StartHidesEveryBanner) {
    ads_test::AdsWorld w;
    ads::AdsManager& ads = ads_test::started_service(w);
    ads.showAdMobBannerTopRight();
    w.frames(1);
    // The banner must be seen drawn first, or its absence after the start-up frame would prove
    // nothing.
    ASSERT_TRUE(ads_test::AdsWorld::drawn(ads.bannerViewTopRight));
    build_free_drive(w.world(), 90);
    w.frames(1);
    EXPECT_FALSE(ads_test::AdsWorld::drawn(ads.bannerViewTopRight));
}
