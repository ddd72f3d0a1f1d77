// The mode and episode screens: the Episode 2 lock, the day flag, the free-drive start, the
// mode buttons and the cross-promotion rotation.
#include <gtest/gtest.h>

#include "engine/app/input.h"
#include "engine/app/prefs.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_shine.h"
#include "menu_flow_world.h"
#include "menus/main_mode.h"
#include "menus/mode_controller.h"

using menu_test::live;
using menu_test::MenuWorld;
using menus::MainMode;
using menus::Mode_Controller;

namespace {

/// A mode or episode screen as its scene sets it up: the mission choice shown, the day or night
/// choice and the loading panel hidden, and the Episode 2 button locked (not interactable, shine
/// disabled, lock image shown) in the middle of a canvas, bound to Episode2Select.
struct ModeScreen {
    // Builds and wires the whole screen but runs no frame, so a test must write its stored keys
    // and stop or start what it needs before its first `frames()` call, when the start-up of
    // MainMode reads them. Passing false for `with_shine` leaves the Episode 2 button without its
    // shine, which makes the unlocking fail halfway.
    explicit ModeScreen(MenuWorld& w, const char* scene = "EpisodeSelection", bool with_shine = true) {
        w.arrive(scene);
        engine::GameObject& canvas = w.object("Canvas");
        canvas.add_component<engine::Canvas>();
        canvas.add_component<engine::RectTransform>();
        engine::GameObject& manager = w.object("ModeManager");
        mode = &manager.add_component<MainMode>();
        mode->mainModeSelection = &w.object("MainModeSelection", &canvas);
        mode->freeModeSelection = &w.object("FreeModeSelection", &canvas, false);
        mode->loadingPanel = &w.object("LoadingPanel", &canvas, false);
        engine::GameObject& episode2 = w.button("Episode2", &canvas, false);
        episode2.get_component<engine::RectTransform>()->size_delta = {300, 120};
        episode2.get_component<engine::Button>()->on_click.push_back(
            {engine::Ref<engine::GameObject>(manager), "MainMode", "Episode2Select", {}});
        // The shine starts disabled, so finding it enabled later shows that the unlocking did it.
        if (with_shine) episode2.add_component<engine::UiShine>().set_enabled(false);
        mode->Episode2UnlockBtn = &episode2;
        mode->ImageLock = &w.object("Lock", &episode2);
    }
    /// The button's UI button.
    engine::Button& button() { return mode->Episode2UnlockBtn->require_component<engine::Button>(); }
    /// Its shine, if it has one.
    engine::UiShine* shine() { return mode->Episode2UnlockBtn->get_component<engine::UiShine>(); }
    /// A mouse click in the middle of the screen, where the button is drawn.
    void click_button(MenuWorld& w) {
        // Press and release go into the same frame as one click. The point is where the button is
        // drawn, so the click passes through the real `interactable` check instead of calling the
        // method directly.
        w.world().input().push_pointer({engine::PointerEvent::Type::down, 0, 640, 360});
        w.world().input().push_pointer({engine::PointerEvent::Type::up, 0, 640, 360});
        w.frames(1);
    }
    // The component belongs to the world, so a ModeScreen must not be used after its MenuWorld is
    // gone.
    MainMode* mode;
};

} // namespace

TEST(EpisodeScreen, Episode2OpensOnlyWhenTheKeyReadsExactlyOne) {
    struct Case {
        int key;
        bool unlocked;
    };
    // The values 2 and -1 are there to catch a looser test: "not 0" would open the episode for
    // both, and "greater than 0" for 2. Only 1 may unlock it.
    for (const Case c : {Case{0, false}, Case{2, false}, Case{-1, false}, Case{1, true}}) {
        SCOPED_TRACE(c.key);
        MenuWorld w;
        // Stored before the start-up frame, which is when the lock is decided.
        w.prefs().set_int("Episode2Unlock", c.key);
        ModeScreen s(w);
        w.frames(1);
        EXPECT_EQ(s.button().interactable, c.unlocked);
        EXPECT_EQ(s.shine()->enabled(), c.unlocked);
        EXPECT_EQ(live(s.mode->ImageLock), !c.unlocked);
        // The sweep needs a little time to begin. A shine that never ran may have no band at all,
        // hence the null check before asking whether it is active.
        w.seconds(0.3);
        EXPECT_EQ(s.shine()->band() && s.shine()->band()->active_in_hierarchy(), c.unlocked) << "the band sweeps";

        // On a locked button the same click must do nothing, so the scene stays
        // "EpisodeSelection". On an unlocked one it reaches `Episode2Select` and loads "Episode2".
        s.click_button(w);
        w.frames(1);
        EXPECT_EQ(w.scene(), c.unlocked ? "Episode2" : "EpisodeSelection");
        EXPECT_EQ(w.errors(), 0u);
    }
}

TEST(EpisodeScreen, StartUpSetsTheBannersAndTheDayFlag) {
    MenuWorld w;
    ads::AdsManager& ads = ads_test::started_service(w);
    ads.showAdMobBannerTop(); // left over from the screen before
    w.frames(1);
    // Confirms the old banner is really drawn, so that its absence after the start-up means it was
    // hidden.
    ASSERT_TRUE(ads_test::AdsWorld::drawn(ads.bannerViewTop));
    ModeScreen s(w, "ModeSelection");
    w.frames(2);
    EXPECT_FALSE(ads_test::AdsWorld::drawn(ads.bannerViewTop));
    EXPECT_TRUE(ads_test::AdsWorld::drawn(ads.bannerViewTopRight));
    EXPECT_TRUE(MainMode::isDay);
}

TEST(EpisodeScreen, ABrokenEpisode2ButtonEndsTheStartUpSilentlyAndLeavesTheScreenUsable) {
    MenuWorld w;
    ads::AdsManager& ads = ads_test::started_service(w);
    w.prefs().set_int("Episode2Unlock", 1);
    // The key is 1, so the start-up takes the unlocking path, makes the button interactable and
    // then fails on the missing shine. What comes later never happens: the lock image stays, the
    // top-right banner is not drawn and the day flag is not set. Moving any of these steps ahead
    // of the shine would change the results below.
    ModeScreen s(w, "EpisodeSelection", false);
    w.frames(2);
    EXPECT_TRUE(s.button().interactable) << "what ran before the failure stays";
    EXPECT_TRUE(live(s.mode->ImageLock)) << "the rest of the block is skipped";
    EXPECT_FALSE(ads_test::AdsWorld::drawn(ads.bannerViewTopRight));
    EXPECT_FALSE(MainMode::isDay);
    EXPECT_EQ(w.errors(), 0u) << "silently";
    // The failure must not disable the component: its buttons still work afterwards.
    s.mode->FreeMode();
    EXPECT_TRUE(live(s.mode->freeModeSelection));
}

TEST(ModeScreen, NightThenBackToTheModeScreenIsDayAgain) {
    adnet::AdNetworkSettings no_fill;
    // With no ad ever filled, no interstitial covers the game, so the delayed load runs straight
    // through its 2.5 seconds.
    no_fill.fill_rate = 0.0;
    MenuWorld w(no_fill);
    ads_test::started_service(w); // a player always meets the ad service
    {
        ModeScreen s(w, "ModeSelection");
        w.frames(1);
        s.mode->NightMode();
        EXPECT_FALSE(MainMode::isDay);
        // Three seconds exceed the 2.5 second delay, so free drive has loaded by now and the flag
        // is read in the scene that uses it.
        w.seconds(3);
        ASSERT_EQ(w.scene(), "FreeMode");
        EXPECT_FALSE(MainMode::isDay) << "free drive starts with the choice";
    }
    // A second screen in the same world. `isDay` is static and still false from the night choice,
    // so only this screen's start-up can turn it back to true.
    ModeScreen again(w, "ModeSelection");
    w.frames(1);
    EXPECT_TRUE(MainMode::isDay);
}

TEST(ModeScreen, DayOrNightShowsTheLoaderAndTheInterstitialAndLoadsFreeDriveAfter2Point5Seconds) {
    for (const bool day : {true, false}) {
        SCOPED_TRACE(day ? "day" : "night");
        MenuWorld w;
        ads::AdsManager& ads = ads_test::started_service(w);
        w.seconds(3); // the interstitials are ready
        ModeScreen s(w, "ModeSelection");
        w.frames(2);
        ASSERT_TRUE(ads_test::AdsWorld::drawn(ads.bannerViewTopRight));
        s.mode->FreeMode();
        // The flag, the loading panel and the interstitial are all checked before another frame,
        // so the call itself must have set them.
        day ? s.mode->DayMode() : s.mode->NightMode();
        EXPECT_EQ(MainMode::isDay, day);
        EXPECT_TRUE(live(s.mode->loadingPanel));
        EXPECT_TRUE(w.overlay().full_screen_showing) << "at once";
        w.frames(2);
        EXPECT_FALSE(ads_test::AdsWorld::drawn(ads.bannerViewTopRight));
        EXPECT_FALSE(ads_test::AdsWorld::drawn(ads.bannerViewRectangleBottomLeft)) << "hidden under the ad";
        // The delayed load waits while the ad covers the game, and runs on once it is closed.
        w.seconds(5);
        // Five seconds is twice the delay, yet the scene has not changed: time under the ad does
        // not count.
        EXPECT_EQ(w.scene(), "ModeSelection");
        ASSERT_TRUE(w.overlay().close_offered);
        w.overlay().close_ad();
        w.frames(2);
        EXPECT_TRUE(ads_test::AdsWorld::drawn(ads.bannerViewRectangleBottomLeft));
        // Together with the two frames since closing, this makes about 2.33 seconds, still short
        // of 2.5. The next 0.2 seconds bring it to about 2.53, and free drive loads.
        w.seconds(2.3);
        EXPECT_EQ(w.scene(), "ModeSelection");
        w.seconds(0.2);
        EXPECT_EQ(w.scene(), "FreeMode");
    }
}

TEST(ModeScreen, ButtonsSwitchPanelsOrLoadTheirScene) {
    struct Case {
        const char* name;
        // A pointer to the member function lets each row name the button it presses; it is called
        // on the screen's own component.
        void (MainMode::*press)();
        const char* scene; // nullptr: stays
        bool loading_panel;
    };
    // "ParkingMode" and "BackToGarage" both lead to "garage", but only the second shows the
    // loading panel, so the two are not interchangeable.
    const Case cases[] = {
        {"ParkingMode", &MainMode::ParkingMode, "garage", false},
        {"BackToGarage", &MainMode::BackToGarage, "garage", true},
        {"BacktoMain", &MainMode::BacktoMain, "MainMenu", true},
        {"Episode1Select", &MainMode::Episode1Select, "Episode1", false},
        {"Episode2Select", &MainMode::Episode2Select, "Episode2", false},
        {"FreeMode", &MainMode::FreeMode, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuWorld w;
        ModeScreen s(w, "ModeSelection");
        w.frames(1);
        (s.mode->*c.press)();
        // Read before the next frame, because that frame carries out the load.
        EXPECT_EQ(live(s.mode->loadingPanel), c.loading_panel);
        // Only the "FreeMode" row has no scene. It swaps the two panels, and `Back` must swap them
        // again without loading anything.
        if (!c.scene) {
            EXPECT_FALSE(live(s.mode->mainModeSelection));
            EXPECT_TRUE(live(s.mode->freeModeSelection));
            s.mode->Back();
            EXPECT_TRUE(live(s.mode->mainModeSelection));
            EXPECT_FALSE(live(s.mode->freeModeSelection));
        }
        w.frames(1);
        EXPECT_EQ(w.scene(), c.scene ? c.scene : "ModeSelection");
    }
}

TEST(ModeScreen, CrossPromotionOpensOnlySafeAddresses) {
    MenuWorld w;
    ModeScreen s(w, "ModeSelection");
    // The two controllers each have their own way to open an address, so both get one web address
    // and one of another kind; only the web addresses may arrive, in the order of the calls.
    auto& episodes = w.object("EpisodeManager").add_component<Mode_Controller>();
    s.mode->Ad("https://offroadmissions.example/titles/hill-bus-driver");
    episodes.Link("https://offroadmissions.example/titles/snow-tractor-rescue");
    s.mode->Ad("javascript:alert(1)");
    episodes.Link("file:///etc/passwd");
    EXPECT_EQ(w.opened(), (std::vector<std::string>{"https://offroadmissions.example/titles/hill-bus-driver",
                                                    "https://offroadmissions.example/titles/snow-tractor-rescue"}));
}

namespace {

/// An episode screen: its controller with a click sound and three cross-promotion buttons, the
/// first shown.
struct EpisodeScreen {
    explicit EpisodeScreen(MenuWorld& w, const char* scene = "Episode1") {
        w.arrive(scene);
        engine::GameObject& manager = w.object("ModeController");
        controller = &manager.add_component<Mode_Controller>();
        controller->btnmusic = &w.sound(manager);
        // Only button 0 is shown, which matches the rotation beginning from index 0.
        for (int i = 0; i < 3; ++i)
            controller->AdButton.push_back(&w.object("AdButton" + std::to_string(i), nullptr, i == 0));
    }
    /// Which cross-promotion buttons are shown.
    std::vector<bool> shown() const {
        std::vector<bool> out;
        for (const auto& b : controller->AdButton) out.push_back(live(b));
        return out;
    }
    Mode_Controller* controller;
};

} // namespace

TEST(EpisodeModes, StartUpRunsAtNormalSpeedWithTheStoredVolumeAndTheTopRightBanner) {
    MenuWorld w;
    ads::AdsManager& ads = ads_test::started_service(w);
    w.prefs().set_float("soundvalue", 0.35f);
    // Stopped time and a volume of 0.35 are both in place before the start-up frame, which must
    // restore the speed and apply the volume.
    w.world().time().set_time_scale(0);
    EpisodeScreen s(w);
    w.frames(2);
    EXPECT_EQ(w.world().time().time_scale(), 1.0);
    EXPECT_FLOAT_EQ(w.world().listener_volume(), 0.35f);
    // Checks the audio side as well as the world's own value, so a volume that is stored but not
    // passed on would be caught.
    EXPECT_FLOAT_EQ(w.audio().listener_volume(), 0.35f);
    EXPECT_TRUE(ads_test::AdsWorld::drawn(ads.bannerViewTopRight));
}

TEST(EpisodeModes, EachModeButtonWritesItsModeBeforeLevelSelectionLoads) {
    struct Case {
        const char* name;
        void (Mode_Controller::*press)();
        int mode; // 0: a back button, "mode" untouched
        const char* scene;
    };
    const Case cases[] = {
        {"Modebtn1", &Mode_Controller::Modebtn1, 1, "levelselection"},
        {"Modebtn2", &Mode_Controller::Modebtn2, 2, "levelselection"},
        {"Modebtn3", &Mode_Controller::Modebtn3, 3, "levelselection"},
        {"Modebtn4", &Mode_Controller::Modebtn4, 4, "levelselection"},
        {"backbtnEp1", &Mode_Controller::backbtnEp1, 0, "EpisodeSelection"},
        {"backbtnEp2", &Mode_Controller::backbtnEp2, 0, "EpisodeSelection"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuWorld w;
        // A starting value that no button writes: after a back button it must still be 7, and
        // after "Modebtn3" it must be 3.
        w.prefs().set_int("mode", 7);
        EpisodeScreen s(w);
        w.frames(1);
        (s.controller->*c.press)();
        // The mode is read before any frame runs, so it is already stored when "levelselection"
        // loads at the end of the frame.
        EXPECT_EQ(w.prefs().get_int("mode"), c.mode ? c.mode : 7);
        EXPECT_EQ(w.plays_of("ButtonClick"), 1);
        EXPECT_EQ(w.scene(), "Episode1") << "the load happens at the end of the frame";
        w.frames(1);
        EXPECT_EQ(w.scene(), c.scene);
    }
}

TEST(EpisodeModes, CrossPromotionButtonsKeepTheirStateUntilTheRotationRuns) {
    MenuWorld w;
    EpisodeScreen s(w);
    // Ten seconds would cover three changes at one every 3 seconds, so an unchanged list shows
    // that the rotation is not running.
    w.seconds(10);
    EXPECT_EQ(s.shown(), (std::vector<bool>{true, false, false})) << "nothing starts the rotation by itself";

    // The routine is started by its name as text, so renaming it means changing this string too.
    s.controller->start_routine("adbtncahnger");
    // Stopping halfway between changes keeps the later checks clear of the exact moment: they fall
    // at 4.5, 7.5, 10.5 and 13.5 seconds, while the changes come at 3, 6, 9 and 12.
    w.seconds(1.5);
    EXPECT_EQ(s.shown(), (std::vector<bool>{true, false, false})) << "the first change comes after 3 s";
    const std::vector<std::vector<bool>> every_3s = {
        {false, true, false}, {false, false, true}, {true, false, false}, {false, true, false}};
    for (const auto& expected : every_3s) {
        w.seconds(3);
        EXPECT_EQ(s.shown(), expected);
    }
    // Four changes over three buttons: 0 to 1, to 2, back to 0, then to 1.
    EXPECT_EQ(s.controller->temp, 1);
}

TEST(EpisodeModes, RotationFromAnIndexPastTheLastStartsOver) {
    MenuWorld w;
    EpisodeScreen s(w, "Episode2");
    // Index 7 lies outside the three buttons, so the next change must wrap to 0 rather than use
    // it.
    s.controller->temp = 7;
    s.controller->start_routine("adbtncahnger");
    w.seconds(3.1);
    EXPECT_EQ(s.controller->temp, 0);
    EXPECT_EQ(s.shown(), (std::vector<bool>{true, false, false}));
}
