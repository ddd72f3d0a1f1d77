// The main menu: its three start values, the volume slider, the button dispatcher, the links out
// and the ways to the shop and the missions.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ads_world.h"
#include "backends/null/memory_prefs_backend.h"
#include "backends/null/null_app_backend.h"
#include "engine/app/application.h"
#include "engine/app/input.h"
#include "engine/app/prefs.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "menu_world.h"

using main_menu_test::match_mode;
using main_menu_test::MenuWorld;

namespace {

// Drives the main menu without a screen: each test builds it in code, runs a start-up frame, calls
// its methods as a button would, then reads back panels, stored keys, listener volume, active
// scene or opened addresses. Tests that need one menu share `m` and call `started()` first, since
// `menu` is null until then. Tests that loop over a table make a new MenuWorld per row instead, so
// no stored key, click count or loaded scene carries over from the row before.
class MainMenuTest : public ::testing::Test {
  protected:
    /// Builds the menu and runs its start-up frame.
    menus::Main_Controller& started() {
        // The menu is only wired here; its start-up code runs in the frame that follows, so
        // nothing set by the start-up may be read before that frame.
        menu = &main_menu_test::main_menu(m.world());
        m.frames(1);
        return *menu;
    }
    MenuWorld m;
    // Points to a component owned by the world in `m`, so it needs no clean-up.
    menus::Main_Controller* menu = nullptr;
};

TEST_F(MainMenuTest, StartValuesAreSeededOnlyWhenMissing) {
    struct Case {
        const char* name;
        // When false, the three stored values in the row are ignored. This keeps "no key" apart
        // from "a key holding 0": the first row ends at 1.0, 2 and 100, while the second, with
        // zeros written, must stay at 0, 0 and 0.
        bool write; // false: the keys were never written
        float volume;
        int control, cash;
        float want_volume;
        int want_control, want_cash;
    };
    const Case cases[] = {
        {"fresh install", false, 0, 0, 0, 1.0f, 2, 100},
        {"player chose 0 for all three", true, 0.0f, 0, 0, 0.0f, 0, 0},
        {"chosen values are kept", true, 0.35f, 2, 640, 0.35f, 2, 640},
        {"a tiny volume is not 0", true, 0.001f, 2, 1, 0.001f, 2, 1},
        {"debt is not 0", true, 0.5f, 2, -20, 0.5f, 2, -20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuWorld w;
        if (c.write) {
            w.prefs().set_float("soundvalue", c.volume);
            w.prefs().set_int("ControllType", c.control);
            w.prefs().set_int("Total_Cash", c.cash);
        }
        // Time is stopped before the menu starts, so the time scale of 1.0 expected below can only
        // have been set during the start-up frame.
        w.world().time().set_time_scale(0);
        auto& shown = main_menu_test::main_menu(w.world());
        w.frames(1);
        // The slider is built at 0.5, so a row such as 0.35 shows that the start-up moved it to
        // the stored volume. The slider, the stored key and the listener must all agree after one
        // frame.
        EXPECT_FLOAT_EQ(shown.soundslider->value, c.want_volume);
        EXPECT_FLOAT_EQ(w.prefs().get_float("soundvalue"), c.want_volume);
        EXPECT_FLOAT_EQ(w.world().listener_volume(), c.want_volume);
        EXPECT_EQ(w.prefs().get_int("ControllType"), c.want_control);
        EXPECT_EQ(w.prefs().get_int("Total_Cash"), c.want_cash);
        EXPECT_EQ(w.world().time().time_scale(), 1.0);
        EXPECT_EQ(w.prefs().get_int("music"), 0) << "the sound switch is never seeded";
    }
}

TEST_F(MainMenuTest, SliderGovernsListenerAndStoredVolumeEveryFrame) {
    started();
    // Only the slider is moved; the frame after it carries 0.25 to both the listener and the
    // "soundvalue" key.
    menu->soundslider->set_value(0.25f);
    m.frames(1);
    EXPECT_FLOAT_EQ(m.world().listener_volume(), 0.25f);
    EXPECT_FLOAT_EQ(m.prefs().get_float("soundvalue"), 0.25f);
    // The mute works at once, with no frame in between, but the slider still stands at 0.25, so
    // the next frame writes that volume over the 0.
    menu->All_mainbtnController("soundoff");
    EXPECT_FLOAT_EQ(m.world().listener_volume(), 0.0f);
    m.frames(1);
    EXPECT_FLOAT_EQ(m.world().listener_volume(), 0.25f) << "the slider takes the volume back";
    EXPECT_EQ(m.prefs().get_int("music"), 1) << "what lasts is the stored switch";
}

TEST_F(MainMenuTest, DispatcherActsOnExactNamesAndAlwaysClicks) {
    struct Case {
        const char* name;
        // The "before" fields put the panels and the canvas scaler in a known state, so that a
        // name which closes something has something to close.
        bool settings_before;
        int mode_before;
        bool exit_before;
        // These are expected straight after the call, with no frame run. A control of 7, a music
        // of -1 or a volume of 0.5 means the call left that value alone.
        bool settings, steering_glow, leftright_glow, exit;
        int mode, control, music;
        float volume;
        bool quit;
    };
    // Before every call: glows steering on and left/right off as the scene has them, "ControllType"
    // 7, "music" -1 and the stored volume 0.5, so each write shows.
    const Case cases[] = {
        {"setting", false, 0, false, true, true, false, false, 1, 7, -1, 0.5f, false},
        {"cross", true, 1, false, false, true, false, false, 0, 7, -1, 0.5f, false},
        {"oksetting", true, 1, false, false, true, false, false, 1, 7, -1, 0.5f, false},
        {"steering", false, 0, false, false, true, false, false, 0, 2, -1, 0.5f, false},
        {"leftright", false, 0, false, false, false, true, false, 0, 0, -1, 0.5f, false},
        {"soundon", false, 0, false, false, true, false, false, 0, 7, 0, 1.0f, false},
        {"soundoff", false, 0, false, false, true, false, false, 0, 7, 1, 0.0f, false},
        {"exit", false, 0, false, false, true, false, false, 1, 7, -1, 0.5f, false},
        {"yes", false, 0, true, false, true, false, true, 0, 7, -1, 0.5f, true},
        {"no", false, 1, true, false, true, false, false, 0, 7, -1, 0.5f, false},
        {"Setting", false, 0, false, false, true, false, false, 0, 7, -1, 0.5f, false},
        {"steering ", false, 0, false, false, true, false, false, 0, 7, -1, 0.5f, false},
        {"YES", false, 0, true, false, true, false, true, 0, 7, -1, 0.5f, false},
        {"", false, 0, false, false, true, false, false, 0, 7, -1, 0.5f, false},
    };
    // Similar names differ in small ways: "cross" and "oksetting" both close the settings, but
    // only "cross" takes the match mode from 1 back to 0. "yes" asks to quit and leaves the exit
    // panel open, while "no" closes it and resets the mode. "Setting", "steering " and "YES" match
    // nothing because of case or a trailing space, and so only click.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuWorld w;
        // Written before the menu starts, so the start-up finds these keys present and keeps them
        // instead of seeding its own.
        w.prefs().set_int("ControllType", 7);
        w.prefs().set_int("music", -1);
        w.prefs().set_float("soundvalue", 0.5f);
        auto& shown = main_menu_test::main_menu(w.world());
        w.frames(1);
        // Set after the start-up frame, so the start-up has no say in the state the call begins
        // from.
        shown.settingpannel->set_active(c.settings_before);
        shown.exitpannel->set_active(c.exit_before);
        shown._canvas->game_object().require_component<engine::CanvasScaler>().screen_match_mode = c.mode_before;
        // Clicks are compared as a difference, so each call must add exactly one, even for a name
        // that matches nothing.
        const int clicks = w.clicks();

        shown.All_mainbtnController(c.name);
        EXPECT_EQ(w.clicks(), clicks + 1);
        EXPECT_EQ(shown.settingpannel->active_self(), c.settings);
        EXPECT_EQ(shown.steeringglow->active_self(), c.steering_glow);
        EXPECT_EQ(shown.leftrightglow->active_self(), c.leftright_glow);
        EXPECT_EQ(shown.exitpannel->active_self(), c.exit) << "\"exit\" shows the panel only a frame later";
        EXPECT_EQ(match_mode(shown), c.mode);
        EXPECT_EQ(w.prefs().get_int("ControllType"), c.control);
        EXPECT_EQ(w.prefs().get_int("music"), c.music);
        EXPECT_FLOAT_EQ(w.world().listener_volume(), c.volume);
        EXPECT_EQ(w.world().quit_requested(), c.quit);
        EXPECT_EQ(w.backends.app->opened_urls().size(), 0u);
    }
}

TEST_F(MainMenuTest, ExitPressedOnScreenShowsTheConfirmationOnTheNextFrame) {
    started();
    // A full-screen exit button bound the way scene data binds it: method name and text argument.
    engine::GameObject& canvas = menu->_canvas->game_object();
    // `main_menu()` gives the canvas no RectTransform, and the button below is anchored to its
    // parent's corners.
    canvas.add_component<engine::RectTransform>();
    engine::GameObject& exit = main_menu_test::object(m.world(), "ExitButton", true, &canvas);
    auto& rect = exit.add_component<engine::RectTransform>();
    // Anchors from 0 to 1 with no extra size stretch the button over its whole parent, so the
    // pointer position used below is sure to lie on it.
    rect.anchor_min = {0, 0};
    rect.anchor_max = {1, 1};
    rect.size_delta = {0, 0};
    exit.add_component<engine::Image>();
    exit.add_component<engine::Button>().on_click.push_back({main_menu_test::ref(menu->game_object()),
                                                             "Main_Controller",
                                                             "All_mainbtnController",
                                                             {engine::MethodArg::Kind::text, 0, "exit"}});

    // Press and release are queued together, so the single frame that follows sees a complete
    // click.
    m.world().input().push_pointer({engine::PointerEvent::Type::down, 0, 640, 360});
    m.world().input().push_pointer({engine::PointerEvent::Type::up, 0, 640, 360});
    m.frames(1);
    EXPECT_EQ(m.clicks(), 1);
    // The match mode changes in the frame of the press, one frame ahead of the panel itself.
    EXPECT_EQ(match_mode(*menu), 1);
    EXPECT_FALSE(menu->exitpannel->active_self()) << "not in the frame of the press";
    m.frames(1);
    EXPECT_TRUE(menu->exitpannel->active_self());
    // Closing has no such delay: "no" hides the panel and resets the match mode within the call.
    menu->All_mainbtnController("no");
    EXPECT_FALSE(menu->exitpannel->active_self());
    EXPECT_EQ(match_mode(*menu), 0);
}

TEST_F(MainMenuTest, StoreAndMissionsLoadInTheBackground) {
    struct Case {
        const char* name;
        const char* scene;
    };
    for (const Case c : {Case{"store", "Gun Selection"}, Case{"missions", "ModeSelection"}}) {
        SCOPED_TRACE(c.name);
        // A new world has loaded no scene yet, so its active scene name is empty; the check after
        // the first frame relies on that.
        MenuWorld w;
        auto& shown = main_menu_test::main_menu(w.world());
        w.frames(1);
        shown.All_mainbtnController(c.name);
        w.frames(1);
        EXPECT_EQ(w.scene(), "") << "an asynchronous load goes live a frame after it was read";
        // The second frame makes the scene active: for "store" the name is still empty after one
        // frame and "Gun Selection" after two.
        w.frames(1);
        EXPECT_EQ(w.scene(), c.scene);
    }
}

TEST_F(MainMenuTest, PlainLoadSwitchesAtTheEndOfTheFrame) {
    started();
    // Called directly rather than through the dispatcher. Unlike "store" and "missions", this load
    // needs one frame, not two.
    menu->loadscene("EpisodeSelection");
    m.frames(1);
    EXPECT_EQ(m.scene(), "EpisodeSelection");
}

TEST_F(MainMenuTest, LinksOpenTheirAddresses) {
    started();
    // The identifier changes after the start-up, yet the address expected for "rateus" contains
    // it, so the address is put together when the button is pressed.
    m.world().application().set_identifier("com.offroad.missions");
    menu->All_mainbtnController("rateus");
    menu->All_mainbtnController("moregames");
    menu->All_mainbtnController("privacy");
    // The promotion addresses already have a "?id=" part, so their extra values are joined with
    // "&". Buttons 1 to 3 add one referrer, while button 4 adds a source and a medium.
    menu->promoButton1();
    menu->promoButton2();
    menu->promoButton3();
    menu->promoButton4();
    menu->Ad("https://offroad.example/news");
    const std::vector<std::string> want = {
        "https://store.example/apps/details?id=com.offroad.missions",
        "https://store.example/developer?name=Offroad",
        "https://offroad.example/privacy",
        "https://store.example/apps/details?id=com.offroad.rally&referrer=offroadmissions_mainmenu",
        "https://store.example/apps/details?id=com.offroad.trucks&referrer=offroadmissions_mainmenu",
        "https://store.example/apps/details?id=com.offroad.bikes&referrer=offroadmissions_mainmenu",
        "https://store.example/apps/details?id=com.offroad.boats&utm_source=offroadmissions&utm_medium=mainmenu",
        "https://offroad.example/news",
    };
    EXPECT_EQ(m.backends.app->opened_urls(), want);
    // Eight addresses were opened but only "rateus", "moregames" and "privacy" went through the
    // dispatcher; the promotion buttons and `Ad` are called directly and stay silent.
    EXPECT_EQ(m.clicks(), 3) << "only the dispatcher clicks";
}

// A query value from scene data (or the application's identifier) is one value: it once could add
// parameters of its own or cut the address short with a fragment.
TEST_F(MainMenuTest, QueryValuesFromSceneDataAreEncoded) {
    started();
    // Each reserved character becomes a percent code: "menu&id=com.other" turns into
    // "menu%26id%3Dcom.other", which can't start a second parameter. A plain "%" becomes "%25",
    // and the accented letter is two UTF-8 bytes, so it gives two codes. Letters, digits and "-",
    // "_", ".", "~" stay as they are.
    const std::pair<std::string, std::string> cases[] = {
        {"menu&id=com.other", "referrer=menu%26id%3Dcom.other"},
        {"menu#top", "referrer=menu%23top"},
        {"main menu?x=1", "referrer=main%20menu%3Fx%3D1"},
        {"100%", "referrer=100%25"},
        {"caf\xc3\xa9", "referrer=caf%C3%A9"},
        {"plain-value_1.2~3", "referrer=plain-value_1.2~3"},
    };
    for (const auto& [value, query] : cases) {
        SCOPED_TRACE(value);
        // One menu serves all the values, so the list of opened addresses keeps growing. The count
        // proves that this press added an entry before the last one is compared.
        const size_t before = m.backends.app->opened_urls().size();
        menu->promoReferrer = value;
        menu->promoButton1();
        ASSERT_EQ(m.backends.app->opened_urls().size(), before + 1);
        EXPECT_EQ(m.backends.app->opened_urls().back(),
                  "https://store.example/apps/details?id=com.offroad.rally&" + query);
    }
    // The identifier follows the same rule: its "&" and "=" are encoded, so the address still has
    // a single "id" value.
    m.world().application().set_identifier("com.offroad.missions&referrer=x");
    menu->All_mainbtnController("rateus");
    EXPECT_EQ(m.backends.app->opened_urls().back(),
              "https://store.example/apps/details?id=com.offroad.missions%26referrer%3Dx");
}

TEST_F(MainMenuTest, UnsafeAddressFromSceneDataIsRefused) {
    started();
    // Two ways in are tried: an address held in a field and opened through the dispatcher, and one
    // passed straight to `Ad`. Neither may reach the backend.
    menu->privacyPolicyAddress = "javascript:alert(1)";
    menu->All_mainbtnController("privacy");
    menu->Ad("file:///etc/passwd");
    EXPECT_TRUE(m.backends.app->opened_urls().empty());
}

TEST(MainMenuAds, StartSetsTheBannersAndOnlyMissionsHidesThemAll) {
    struct Case {
        const char* name;
        const char* scene;
        bool top_right_after;
    };
    for (const Case c : {Case{"store", "Gun Selection", true}, Case{"missions", "ModeSelection", false}}) {
        SCOPED_TRACE(c.name);
        ads_test::AdsWorld w;
        // Lets "store" and "missions" load their scenes in this world too, so the active scene can
        // be checked at the end.
        main_menu_test::use_menu_scenes(w.world());
        ads::AdsManager& ads = ads_test::started_service(w);
        // The three banners that the menu must hide are put up first, and the assertion below
        // makes sure they really show; otherwise finding them hidden later would prove nothing.
        ads.showAdMobBannerTopLeft();
        ads.showAdMobBannerBottomLeft();
        ads.showAdMobBannerTop();
        w.seconds(1);
        ASSERT_TRUE(ads.bannerViewTopLeftShowing && ads.bannerViewBottomLeftShowing && ads.bannerViewTopShowing);
        auto& menu = main_menu_test::main_menu(w.world());
        w.seconds(1);
        EXPECT_FALSE(ads.bannerViewTopLeftShowing);
        EXPECT_FALSE(ads.bannerViewBottomLeftShowing);
        EXPECT_FALSE(ads.bannerViewTopShowing);
        EXPECT_TRUE(ads.bannerViewTopRightShowing);

        menu.All_mainbtnController(c.name);
        // Read before another frame runs, so for "missions" the banner must be hidden by the call
        // itself and not by the scene change.
        EXPECT_EQ(ads.bannerViewTopRightShowing, c.top_right_after);
        // The background load needs two frames to go live; the second banner check therefore runs
        // in the new scene.
        w.frames(2);
        EXPECT_EQ(w.world().scenes().active_scene_name(), c.scene);
        EXPECT_EQ(ads.bannerViewTopRightShowing, c.top_right_after) << "the banners outlive the menu";
    }
}

} // namespace

// The store could not be read at launch, so the menu started from nothing: volume 1, cash 100.
// When the saved progress arrives, the saved volume wins, and the slider shows it instead of
// writing its own value over it the next frame.
TEST(MainMenuLateStore, TheSliderTakesTheSavedVolumeWhenTheStoreIsReadLate) {
    engine::Log::get().set_echo(false);
    ads::reset_statics();
    engine::Services services = engine::make_null_services();
    auto disk = std::make_unique<engine::MemoryPrefsBackend>(std::map<std::string, engine::PrefValue>{
        {"soundvalue", engine::PrefValue::of_float(0.5f)}, {"Total_Cash", engine::PrefValue::of_int(1234)}});
    // Taken before the pointer is moved away. The backend then belongs to the world, so this
    // reference may be used only while the world lives, which is why the last store checks sit
    // inside the block.
    engine::MemoryPrefsBackend& store = *disk;
    // Set before the world exists, so the launch cannot read the saved 0.5 and 1234 and the menu
    // seeds its own 1.0 and 100.
    store.set_fail_loads(true);
    services.prefs = std::move(disk);
    {
        engine::World world(std::move(services));
        offroad::register_all_types(world.registry());
        main_menu_test::use_menu_scenes(world);
        ads_test::quiet_ad_service(world);
        menus::Main_Controller& menu = main_menu_test::main_menu(world);
        world.frame(1.0 / 60.0);
        EXPECT_FLOAT_EQ(menu.soundslider->value, 1.0f);
        EXPECT_EQ(world.prefs().get_int("Total_Cash"), 100);

        store.set_fail_loads(false);
        // With reading possible again, this flush brings in the saved progress. The slider still
        // holds 1.0 at this point, and the menu copies the slider to the key every frame, so the
        // frames that follow are where the saved volume could be lost.
        EXPECT_TRUE(world.prefs().flush());
        for (int i = 0; i < 3; ++i) world.frame(1.0 / 60.0);
        EXPECT_FLOAT_EQ(menu.soundslider->value, 0.5f);
        EXPECT_FLOAT_EQ(world.listener_volume(), 0.5f);
        // Writes back what the run now holds; the store must still have 0.5 and 1234, not the
        // seeded 1.0 and 100.
        EXPECT_TRUE(world.prefs().flush());
        EXPECT_EQ(store.values().at("soundvalue"), engine::PrefValue::of_float(0.5f));
        EXPECT_EQ(store.values().at("Total_Cash"), engine::PrefValue::of_int(1234));
    }
    // Runs after the block has destroyed the world, the same order as in the MenuWorld destructor.
    ads::reset_statics();
    engine::Log::get().set_echo(true);
}
