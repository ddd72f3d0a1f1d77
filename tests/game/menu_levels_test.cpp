// Level selection: the panel of the stored mode, the level buttons' routines and the menu
// music, and the locks opened from each mode's counter.
#include <gtest/gtest.h>

#include "engine/app/prefs.h"
#include "menu_flow_world.h"
#include "menus/level_controller.h"
#include "menus/levellocker.h"
#include "menus/splashcontroller.h"

using menu_test::live;
using menu_test::MenuWorld;
using menus::level_Controller;
using menus::levellocker;

namespace {

/// The level screen as its scene sets it up: four hidden panels, the hidden overlay, a click
/// sound, and the menu music still playing on the splash controller's keep-alive object.
struct LevelScreen {
    // The splash object is built first and the level objects after arrive(), since the load in
    // between replaces the active scene. Objects created before it would go with the old scene
    // unless they are marked to be kept.
    explicit LevelScreen(MenuWorld& w) {
        engine::GameObject& splash = w.object("SplashController");
        // Without this the load below would take the controller and its sound source away, and the
        // music pointer kept for the tests would dangle.
        w.world().dont_destroy_on_load(splash);
        auto& controller = splash.add_component<menus::splashcontroller>();
        controller.set_enabled(false); // its sequence ran long ago
        music = &w.sound(splash, "MenuMusic");
        controller.Music = music;
        // The level controller is given no reference to the music here, so the class-wide instance
        // is the route by which it can be reached.
        menus::splashcontroller::instance = engine::Ref<menus::splashcontroller>(controller);
        music->play();

        w.arrive("levelselection");
        engine::GameObject& manager = w.object("LevelController");
        levels = &manager.add_component<level_Controller>();
        // Each panel starts inactive, so one found live after the first frame was switched on by
        // the controller.
        levels->mode1pannel = &w.object("Mode1", nullptr, false);
        levels->mode2pannel = &w.object("Mode2", nullptr, false);
        levels->mode3pannel = &w.object("Mode3", nullptr, false);
        levels->mode4pannel = &w.object("Mode4", nullptr, false);
        levels->loadingpannel = &w.object("Loading", nullptr, false);
        levels->adLoading = &w.object("AdLoading", nullptr, false);
        levels->btnclick = &w.sound(manager);
    }
    /// Which of the four panels are shown.
    std::vector<bool> panels() const {
        // The order matches the case table: mode n is the entry at index n - 1, so mode 3 gives
        // false, false, true, false.
        return {live(levels->mode1pannel), live(levels->mode2pannel), live(levels->mode3pannel),
                live(levels->mode4pannel)};
    }
    level_Controller* levels;
    engine::AudioSource* music;
};

} // namespace

TEST(LevelSelection, ShowsThePanelOfTheStoredModeOnly) {
    struct Case {
        int mode;
        std::vector<bool> panels;
    };
    // Modes 1 to 4 each show one panel. The values just outside the range, 0 and 5, and the
    // negative one must show none, not fall back to a default panel.
    const Case cases[] = {
        {0, {false, false, false, false}},  {1, {true, false, false, false}}, {2, {false, true, false, false}},
        {3, {false, false, true, false}},   {4, {false, false, false, true}}, {5, {false, false, false, false}},
        {-1, {false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        MenuWorld w;
        ads_test::started_service(w); // a player always meets the ad service
        // The key has to be stored before the frame below, because the controller picks its panel
        // during start-up.
        w.prefs().set_int("mode", c.mode);
        LevelScreen s(w);
        w.frames(1);
        EXPECT_EQ(s.panels(), c.panels);
        EXPECT_FALSE(live(s.levels->loadingpannel));
    }
}

TEST(LevelSelection, StartUpRunsAtNormalSpeedWithTheStoredVolumeAndTheTopRightBanner) {
    MenuWorld w;
    ads::AdsManager& ads = ads_test::started_service(w);
    w.prefs().set_float("soundvalue", 0.6f);
    // Time starts stopped, so the scale of 1.0 expected below can come only from the screen's own
    // start-up.
    w.world().time().set_time_scale(0);
    LevelScreen s(w);
    w.frames(2);
    EXPECT_EQ(w.world().time().time_scale(), 1.0);
    EXPECT_FLOAT_EQ(w.audio().listener_volume(), 0.6f);
    EXPECT_TRUE(ads_test::AdsWorld::drawn(ads.bannerViewTopRight));
}

TEST(LevelSelection, ALevelButtonWritesItsKeyAndTwoSecondsLaterStopsTheMusicAndLoadsTheMission) {
    struct Case {
        // A pointer to the button's method lets one test body press all four buttons. The level
        // number passed is 3 in each case.
        void (level_Controller::*press)(int);
        const char* key;
        const char* scene;
    };
    const Case cases[] = {
        {&level_Controller::allbtn_number, "CurrentLevel", "junglemode"},
        {&level_Controller::mode2levelbtn, "CurrentLevel2", "SnowMode"},
        {&level_Controller::mode3levelbtn, "CurrentLevel3", "DesertScene"},
        {&level_Controller::mode4levelbtn, "CurrentLevel4", "MountainScene"},
    };
    const char* keys[] = {"CurrentLevel", "CurrentLevel2", "CurrentLevel3", "CurrentLevel4"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        MenuWorld w;
        ads_test::started_service(w); // a player always meets the ad service
        LevelScreen s(w);
        w.frames(1);
        (s.levels->*c.press)(3);
        // All four keys are read, so a button that wrote to another mode's key would fail. Keys
        // never written read as 0. The conversion to std::string makes the comparison go by
        // content, where two plain pointers would compare addresses.
        for (const char* k : keys) EXPECT_EQ(w.prefs().get_int(k), k == std::string(c.key) ? 3 : 0) << k;
        EXPECT_EQ(w.plays_of("ButtonClick"), 1);
        EXPECT_TRUE(live(s.levels->adLoading));
        // The two waits bracket the delay of two seconds: at 1.9 s nothing has happened yet, at
        // 2.1 s the load is done.
        w.seconds(1.9);
        EXPECT_EQ(w.scene(), "levelselection");
        EXPECT_TRUE(s.music->is_playing());
        w.seconds(0.2);
        EXPECT_EQ(w.scene(), c.scene);
        // The source can still be read here because it sits on the kept splash object. The level
        // screen's own objects went with their scene, so the test does not touch them after the
        // load.
        EXPECT_FALSE(s.music->is_playing());
        EXPECT_EQ(w.errors(), 0u);
    }
}

TEST(LevelSelection, ASecondLevelButtonWithinTwoSecondsWinsTheLevelKey) {
    MenuWorld w;
    ads_test::started_service(w); // a player always meets the ad service
    LevelScreen s(w);
    w.frames(1);
    s.levels->allbtn_number(2);
    w.seconds(1);
    s.levels->allbtn_number(5);
    EXPECT_EQ(w.prefs().get_int("CurrentLevel"), 5);
    w.seconds(1.1);
    EXPECT_EQ(w.scene(), "junglemode") << "the first routine to end loads";
    EXPECT_EQ(w.prefs().get_int("CurrentLevel"), 5) << "and the level written last is played";
    // The second routine would have been due at 3 s. Waiting past that moment shows that it
    // neither changes the scene nor reports an error.
    w.seconds(2);
    EXPECT_EQ(w.scene(), "junglemode");
    EXPECT_EQ(w.errors(), 0u);
}

TEST(LevelSelection, BackButtonsReturnToTheirEpisodeWithTheMusicPlaying) {
    for (const bool second : {false, true}) {
        MenuWorld w;
        ads_test::started_service(w); // a player always meets the ad service
        LevelScreen s(w);
        w.frames(1);
        second ? s.levels->Back2() : s.levels->Back();
        // A single frame is enough: unlike the level buttons, these have no delay of two seconds
        // and leave the music alone.
        w.frames(1);
        EXPECT_EQ(w.scene(), second ? "Episode2" : "Episode1");
        EXPECT_EQ(w.plays_of("ButtonClick"), 1);
        EXPECT_TRUE(s.music->is_playing());
    }
}

namespace {

/// A panel of `count` locked level buttons (lock image as child 0, a label as child 1) and its
/// locker reading `key`.
struct LevelPanel {
    LevelPanel(MenuWorld& w, int count, const char* key) {
        engine::GameObject& panel = w.object("Panel");
        locker = &panel.add_component<levellocker>();
        locker->playerprename = key;
        for (int i = 0; i < count; ++i) {
            // The button starts not interactable with its lock image shown, which is the
            // consistent locked state that open() checks for.
            engine::GameObject& b = w.button("Level" + std::to_string(i), &panel, false);
            // The order of creation sets the child index. The lock must come first, because open()
            // reads child 0 as the lock and child 1 as the label.
            w.object("Lock", &b);
            w.object("Label", &b);
            locker->All_levelbtns.push_back(&b);
        }
    }
    /// How many buttons are open, checking each is fully open or fully locked.
    int open() const {
        int n = 0;
        for (const auto& b : locker->All_levelbtns) {
            const bool interactable = b->require_component<engine::Button>().interactable;
            // The button and its lock image must change together: a clickable button that still
            // shows its lock, or the reverse, fails here.
            EXPECT_EQ(interactable, !b->child(0).active_self()) << b->name;
            EXPECT_TRUE(b->child(1).active_self()) << "only the lock image is hidden";
            n += interactable;
        }
        return n;
    }
    levellocker* locker;
};

} // namespace

TEST(LevelLocks, OpenTheButtonsUpToTheCounterOfTheirKey) {
    struct Case {
        int counter;
        int open;
    };
    // A counter of n opens the buttons at index 0 to n, so n + 1 of them, capped at the ten that
    // exist: 3 opens 4, and 25 opens 10. With -1 even the first stays locked.
    const Case cases[] = {{0, 1}, {3, 4}, {9, 10}, {10, 10}, {25, 10}, {-1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.counter);
        MenuWorld w;
        w.prefs().set_int("ModeTwolevelOpen", c.counter);
        // If the locker read this key instead, ten buttons would open, and the case with counter 0
        // would report 10 where 1 is expected.
        w.prefs().set_int("ModeOnelevelOpen", 9); // another mode's counter is not this panel's
        LevelPanel p(w, 10, "ModeTwolevelOpen");
        w.frames(1);
        EXPECT_EQ(p.open(), c.open);
        EXPECT_EQ(w.errors(), 0u);
    }
}

TEST(LevelLocks, AMissingKeyOpensTheFirstLevelAndARaisedCounterOpensMoreButNeverLocks) {
    MenuWorld w;
    LevelPanel p(w, 10, "ModeFourlevelOpen");
    w.frames(1);
    EXPECT_EQ(p.open(), 1);
    // The same locker is kept, so the higher count after one frame shows that it reads its key
    // again after start-up.
    w.prefs().set_int("ModeFourlevelOpen", 4);
    w.frames(1);
    EXPECT_EQ(p.open(), 5);
    // A counter of 1 would open two buttons on a fresh panel. The five already open stay open,
    // since the locker unlocks but does not lock again.
    w.prefs().set_int("ModeFourlevelOpen", 1);
    w.frames(1);
    EXPECT_EQ(p.open(), 5);
}
