// The start-up screen's timeline, the loading indicator's blink and the keep-alive marker.
#include <gtest/gtest.h>

#include "engine/scene/scene_manager.h"
#include "menu_flow_world.h"
#include "menus/dont_destroy.h"
#include "menus/indicatorscript.h"
#include "menus/splashcontroller.h"

using menu_test::live;
using menu_test::MenuWorld;
using menus::splashcontroller;

namespace {

/// The start-up screen as its scene sets it up: logo shown, black and loading panels hidden, and
/// the controller with its music on a keep-alive object.
struct Splash {
    explicit Splash(MenuWorld& w) {
        w.arrive("Splash");
        logo = &w.object("Logo");
        black = &w.object("Blackpanel", nullptr, false);
        loading = &w.object("Loadingpanel", nullptr, false);
        engine::GameObject& flow = w.object("SplashController");
        // Sits on the object that also holds the controller and the music source, so both outlive
        // the load of the main menu.
        flow.add_component<menus::DontDestroy>();
        music = &w.sound(flow, "MenuMusic");
        music->loop = true;
        controller = &flow.add_component<splashcontroller>();
        // The references are set before any frame runs, so the controller finds them when it
        // starts.
        controller->Logo = logo;
        controller->Blackpanel = black;
        controller->Loadingpanel = loading;
        controller->Music = music;
    }
    // Plain pointers: the logo and both panels are destroyed when the main menu loads, and after
    // that only the music and the controller may be used.
    engine::GameObject* logo;
    engine::GameObject* black;
    engine::GameObject* loading;
    engine::AudioSource* music;
    splashcontroller* controller;
};

} // namespace

TEST(Splash, RunsLogoBlackPanelLoadingPanelAdsThenMusicAndMainMenuAtTenSeconds) {
    MenuWorld w;
    ads::AdsManager& ads = ads_test::started_service(w);
    // Must be undone by the controller's start, or the timeline below would stand still.
    w.world().time().set_time_scale(0); // as a paused level would leave it
    Splash s(w);
    w.frames(1);
    EXPECT_EQ(w.world().time().time_scale(), 1.0);
    EXPECT_EQ(splashcontroller::instance.get(), s.controller);

    struct Moment {
        double at;
        bool logo, black, loading, banners, interstitial, music;
        const char* scene;
    };
    // Samples lie about 0.1 s either side of each change: the black panel comes at 2 s, the
    // loading panel and banners replace the logo at 3 s, and the interstitial opens at 6 s.
    const Moment moments[] = {
        {1.9, true, false, false, false, false, false, "Splash"},
        {2.1, true, true, false, false, false, false, "Splash"},
        {2.9, true, true, false, false, false, false, "Splash"},
        {3.1, false, false, true, true, false, false, "Splash"},
        {5.9, false, false, true, true, false, false, "Splash"},
        // The interstitial covers the game and the banners stay hidden under it.
        {6.1, false, false, true, false, true, false, "Splash"},
    };
    // The one frame already run counts towards the timeline.
    double now = 1.0 / 60;
    for (const Moment& m : moments) {
        // Advances by the difference only, for instance 0.2 s from the sample at 1.9 to the one at
        // 2.1.
        w.seconds(m.at - now);
        now = m.at;
        SCOPED_TRACE(m.at);
        EXPECT_EQ(s.logo->active_self(), m.logo);
        EXPECT_EQ(s.black->active_self(), m.black);
        EXPECT_EQ(s.loading->active_self(), m.loading);
        EXPECT_EQ(ads_test::AdsWorld::drawn(ads.bannerViewTopLeft), m.banners);
        EXPECT_EQ(ads_test::AdsWorld::drawn(ads.bannerViewRectangleBottomLeft), m.banners);
        EXPECT_EQ(w.overlay().full_screen_showing, m.interstitial);
        EXPECT_EQ(w.plays_of("MenuMusic"), m.music ? 1 : 0);
        EXPECT_EQ(w.scene(), m.scene);
    }

    // The game stands still under the ad: however long the player looks at it, the last four
    // seconds of the start-up screen only run once it is closed.
    w.seconds(20);
    // 26 s have been run by now, well past the ten-second mark, so only the halted game explains
    // why the scene has not changed.
    EXPECT_EQ(w.scene(), "Splash");
    EXPECT_EQ(w.plays_of("MenuMusic"), 0);
    ASSERT_TRUE(w.overlay().close_offered);
    w.overlay().close_ad();
    // Four seconds remained when the ad opened at 6 s. After 3.9 s the load is still due, and the
    // further 0.2 s carries the timeline past it.
    w.seconds(3.9);
    EXPECT_EQ(w.scene(), "Splash");
    EXPECT_TRUE(ads_test::AdsWorld::drawn(ads.bannerViewTopLeft)) << "the banners come back after the close";
    w.seconds(0.2);
    EXPECT_EQ(w.scene(), "MainMenu");
    EXPECT_EQ(w.plays_of("MenuMusic"), 1);
    EXPECT_TRUE(s.music->is_playing()) << "the music rides through the load on its keep-alive object";
    EXPECT_EQ(splashcontroller::instance.get(), s.controller);
    // The instance survives with its object, but its reference to the logo reads empty because the
    // logo belonged to the scene that was left.
    EXPECT_FALSE(splashcontroller::instance->Logo) << "the start-up screen itself is gone";

    // Coming back to the main menu later, from anywhere, leaves the music as it is.
    w.world().scenes().load("ModeSelection");
    w.frames(1);
    w.world().scenes().load("MainMenu");
    // Longer than the whole ten-second timeline, so a second run of it would show up as another
    // play of the music.
    w.seconds(12);
    EXPECT_EQ(w.plays_of("MenuMusic"), 1);
    EXPECT_TRUE(s.music->is_playing());
    EXPECT_EQ(w.errors(), 0u);
}

TEST(Splash, WithoutTheKeepAliveMarkerTheSharedInstanceReadsEmptyAfterTheLoad) {
    MenuWorld w;
    ads_test::started_service(w);
    w.arrive("Splash");
    // The same set-up as the Splash struct but without DontDestroy, so the controller goes away
    // with its scene.
    engine::GameObject& flow = w.object("SplashController");
    auto& c = flow.add_component<splashcontroller>();
    c.Logo = &w.object("Logo");
    c.Blackpanel = &w.object("Blackpanel", nullptr, false);
    c.Loadingpanel = &w.object("Loadingpanel", nullptr, false);
    c.Music = &w.sound(flow, "MenuMusic");
    // 6.2 s takes the timeline just past the opening of the ad at 6 s; the other 5 s pass while
    // the game is halted under it.
    w.seconds(6.2 + 5); // the ad's close button comes after a few seconds
    ASSERT_TRUE(w.overlay().close_offered);
    w.overlay().close_ad();
    // Just over the four seconds still left on the timeline after the close.
    w.seconds(4.1);
    ASSERT_EQ(w.scene(), "MainMenu");
    // The shared reference must read as empty here and not point at the destroyed controller.
    EXPECT_FALSE(splashcontroller::instance);
}

TEST(Splash, KeepAliveMarkerKeepsItsWholeTreeAndNothingElse) {
    MenuWorld w;
    w.arrive("Splash");
    engine::GameObject& root = w.object("Keep");
    engine::GameObject& child = w.object("Child", &root);
    // The marker sits two levels below the root, so the test shows that the root and everything
    // between are kept, not just the marked object.
    w.object("Marked", &child).add_component<menus::DontDestroy>();
    // Held as Ref because a Ref can be tested after its object is destroyed; a plain reference to
    // "Other" could not be.
    engine::Ref<engine::GameObject> kept(root), other(w.object("Other"));
    w.world().scenes().load("MainMenu");
    w.frames(1);
    ASSERT_EQ(w.scene(), "MainMenu");
    EXPECT_TRUE(live(kept));
    EXPECT_EQ(kept->child(0).child(0).name, "Marked");
    EXPECT_FALSE(other);
}

TEST(LoadingIndicator, BlinksHalfASecondEachWayAfterKeepingItsStateForHalfASecond) {
    // Sampled in the middle of each half second; "on" is the indicator's state then.
    struct Case {
        bool starts_active;
        std::vector<bool> on;
    };
    // Samples fall at about 0.25, 0.75, 1.25 s and so on. The first half second keeps the starting
    // state, then the indicator goes on at 0.5 s, off at 1 s and on again at 1.5 s. One that
    // starts shown is therefore on for two samples in a row.
    const Case cases[] = {
        {true, {true, true, false, true, false, true}},
        {false, {false, true, false, true, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.starts_active ? "starts shown" : "starts hidden");
        MenuWorld w;
        // The blink is timed, so it could not advance if the component left time stopped.
        w.world().time().set_time_scale(0);
        engine::GameObject& panel = w.object("LoadingPanel");
        auto& blink = panel.add_component<menus::indicatorscript>();
        blink.indicator = &w.object("Indicator", &panel, c.starts_active);
        w.frames(1);
        EXPECT_EQ(w.world().time().time_scale(), 1.0) << "a loading panel over a paused level lets time run";
        // Moves to the middle of a half second; the steps of 0.5 s below then stay clear of the
        // switching moments.
        w.seconds(0.25);
        for (size_t i = 0; i < c.on.size(); ++i) {
            EXPECT_EQ(blink.indicator->active_self(), c.on[i]) << "half second " << i;
            w.seconds(0.5);
        }
    }
}

TEST(LoadingIndicator, StopsWithItsPanelAndDoesNotStartAgain) {
    MenuWorld w;
    engine::GameObject& panel = w.object("LoadingPanel");
    auto& blink = panel.add_component<menus::indicatorscript>();
    blink.indicator = &w.object("Indicator", &panel, false);
    // Inside the first lit stretch, from 0.5 s to 1 s, so the indicator is on when the panel is
    // hidden.
    w.seconds(0.75);
    ASSERT_TRUE(blink.indicator->active_self());
    // Hiding the panel ends the blink for good. The indicator's own flag stays set even though its
    // parent is off, and active_self() reads that flag.
    panel.set_active(false);
    w.seconds(0.5);
    panel.set_active(true);
    w.seconds(3);
    EXPECT_TRUE(blink.indicator->active_self()) << "no blink runs after the panel came back";
}
