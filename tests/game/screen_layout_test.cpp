// Every screen of the build list, the level HUD and its panels included, laid out at the window
// shapes players bring, with the banners that screen's own code puts up: no button lies under a
// banner, every button can be pressed, no two buttons overlap, and a panel hides what is beneath.
// Each case drives the real scenes from the start-up scene on, as a player gets there, on a network
// that fills every request at once, so the banners on screen are the ones the code asked for.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "ads_world.h"
#include "engine/core/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/script/script_runner.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_system.h"
#include "sanitized_build.h"

namespace {

/// One state of one screen: the script lines that reach it from the main menu, and the object
/// whose buttons the player uses there (everything live outside it must be hidden by it).
struct ScreenState {
    /// The case's name.
    std::string name;
    /// Script lines, each run after the one before has settled.
    std::vector<std::string> steps;
    /// The part of the screen in use.
    std::string root;
    /// What the player reads there that no banner may cover (the buttons are checked anyway).
    std::vector<std::string> readable = {};
};

/// Names the state in a failure.
void PrintTo(const ScreenState& s, std::ostream* os) { *os << s.name; }

/// A window shape.
struct Window {
    /// The case's name.
    std::string name;
    /// Its size in pixels.
    glm::ivec2 size;
};

/// Names the window in a failure.
void PrintTo(const Window& w, std::ostream* os) { *os << w.size.x << "x" << w.size.y; }

/// A sanitizer build runs every case about 35 times slower (ten minutes for the whole table on
/// one core), so it takes the tightest shape alone, 4:3, and the release build all four.
#ifdef OFFROAD_SANITIZED_BUILD
const Window windows[] = {{"FourThree", {1024, 768}}};
#else
const Window windows[] = {
    {"Hd", {1280, 720}}, {"FourThree", {1024, 768}}, {"WidePhone", {2340, 1080}}, {"SixteenTen", {1280, 800}}};
#endif

/// The states of a mission scene: the HUD, every panel, and the HUD again after the settings
/// panel put its banner back.
std::vector<ScreenState> mission_states(const std::string& scene, const std::string& ctl, const std::string& key) {
    const std::string load = "load " + scene;
    const std::string tut = "prefs set tut int 1";
    const std::string pause = "press " + ctl + ".pausebtn";
    const std::vector<std::string> result = {"Canvas/CompletePanel/Taken", "Canvas/CompletePanel/Best",
                                             "Canvas/CompletePanel/NewBest"};
    return {
        {scene + "Hud", {tut, load}, "Canvas", {"Canvas/HUD/Speedometer"}},
        {scene + "Paused", {tut, load, pause}, "Canvas/PausePanel"},
        {scene + "SettingsOverPause", {tut, load, pause, "press " + ctl + ".Setting"}, "Canvas/SettingsPanel"},
        {scene + "HudAfterSettings",
         {tut, load, pause, "press " + ctl + ".Setting", "press " + ctl + ".crosssettingpannel",
          "press " + ctl + ".resumebtn"},
         "Canvas",
         {"Canvas/HUD/Speedometer"}},
        {scene + "Complete", {tut, load, "call " + ctl + ".CompleteMethod"}, "Canvas/CompletePanel", result},
        {scene + "CompleteLastLevel",
         {tut, "prefs set " + key + " int 9", load, "call " + ctl + ".CompleteMethod"},
         "Canvas/CompletePanel",
         result},
        {scene + "Failed", {tut, load, "call " + ctl + ".FailMethod"}, "Canvas/FailPanel"},
    };
}

std::vector<ScreenState> all_states() {
    const std::string menu = "Main_Controller.All_mainbtnController";
    std::vector<ScreenState> s = {
        {"Splash", {}, "Canvas"},
        {"MainMenu", {}, "Canvas"},
        {"MainMenuSettings", {"press " + menu + "(\"setting\")"}, "Canvas/Settings"},
        {"MainMenuAfterSettings", {"press " + menu + "(\"setting\")", "press " + menu + "(\"cross\")"}, "Canvas"},
        {"MainMenuExit", {"press " + menu + "(\"exit\")"}, "Canvas/ExitPanel"},
        {"MainMenuHowToPlay", {"press PanelSwitch.open"}, "Canvas/HowToPlay"},
        {"Shop", {"load \"Gun Selection\""}, "Canvas", {"Canvas/VehicleCard"}},
        {"ShopLockedVehicle",
         {"load \"Gun Selection\"", "press Gun_Selection.Button_Click(\"right\")"},
         "Canvas",
         {"Canvas/VehicleCard"}},
        {"ShopNoCash",
         {"load \"Gun Selection\"", "press Gun_Selection.Button_Click(\"right\")",
          "press Gun_Selection.UnLock_Gun"},
         "Canvas/NoCash"},
        {"ModeSelection", {"load ModeSelection"}, "Canvas"},
        {"ModeSelectionFreeDrive", {"load ModeSelection", "press MainMode.FreeMode"}, "Canvas"},
        {"EpisodeSelection", {"load EpisodeSelection"}, "Canvas"},
        {"EpisodeSelectionAfterShop",
         {"load \"Gun Selection\"", "press Gun_Selection.Button_Click(\"next\")"},
         "Canvas",
         {"Canvas/ChoiceNote"}},
        {"Episode1", {"load Episode1"}, "Canvas"},
        {"Episode2", {"load Episode2"}, "Canvas"},
        {"FreeMode", {"load FreeMode"}, "Canvas"},
        {"FreeModePaused", {"load FreeMode", "press FreeMode.Pause"}, "Canvas/PausePanel"},
        {"FreeModeSettings", {"load FreeMode", "press FreeMode.Setting"}, "Canvas/SettingsPanel"},
        {"FreeModeAfterSettings",
         {"load FreeMode", "press FreeMode.Setting", "press FreeMode.BckFromSettings"},
         "Canvas"},
        {"Garage", {"load garage"}, "Canvas"},
    };
    for (int mode = 1; mode <= 4; ++mode)
        s.push_back({"LevelSelectionMode" + std::to_string(mode),
                     {"prefs set mode int " + std::to_string(mode), "load levelselection"},
                     "Canvas/Mode" + std::to_string(mode),
                     {"Canvas/Mode" + std::to_string(mode) + "/Board"}});
    for (const auto& [scene, ctl, key] : {std::tuple{"junglemode", "Controller_Script", "CurrentLevel"},
                                          std::tuple{"SnowMode", "ModeTwo_Scripts", "CurrentLevel2"},
                                          std::tuple{"DesertScene", "DesertMode_Script", "CurrentLevel3"},
                                          std::tuple{"MountainScene", "MountainMode_Script", "CurrentLevel4"}})
        for (ScreenState& m : mission_states(scene, ctl, key)) s.push_back(std::move(m));
    return s;
}

/// Whether two screen rectangles (x, y, width, height) share any area.
bool overlap(const glm::vec4& a, const glm::vec4& b) {
    return a.x < b.x + b.z && b.x < a.x + a.z && a.y < b.y + b.w && b.y < a.y + a.w;
}

/// Whether `o` is `root` or lies below it.
bool below(const engine::GameObject& o, const engine::GameObject& root) {
    for (const engine::GameObject* p = &o; p; p = p->parent())
        if (p == &root) return true;
    return false;
}

std::string text_of(const glm::vec4& r) {
    std::ostringstream s;
    s << r.x << "," << r.y << " " << r.z << "x" << r.w;
    return s.str();
}

class ScreenLayout : public ::testing::TestWithParam<std::tuple<ScreenState, Window>> {
  protected:
    /// Runs frames until a second and a half has passed with no full-screen ad up, closing each
    /// one once it may be closed (a player does; the game waits under it).
    void settle() {
        int clear = 0;
        for (int i = 0; i < 60 * 30; ++i) {
            adnet::AdOverlay& overlay = w.overlay();
            if (overlay.full_screen_showing && overlay.close_offered) overlay.close_ad();
            clear = overlay.full_screen_showing ? 0 : clear + 1;
            if (clear >= 90) return;
            w.frames(1);
        }
        ADD_FAILURE() << "a full-screen ad stayed up";
    }
    /// Runs one script line now, as a tester's script would, and lets it settle.
    void step(const std::string& line) {
        std::ostringstream out, err;
        engine::ScriptRunner runner(w.world(), out, err);
        runner.load(line + "\n");
        runner.run_due(w.world().time().unscaled_time());
        ASSERT_EQ(runner.exit_code(), 0) << line << ": " << err.str();
        settle();
    }
    /// The banners on screen.
    std::vector<engine::GameObject*> banners() {
        std::vector<engine::GameObject*> out;
        if (engine::GameObject* layer = w.world().find("AdNetwork/Banners"))
            for (const auto& b : layer->children())
                if (b->active_in_hierarchy()) out.push_back(b.get());
        return out;
    }

    /// The run's data folder: the analytics start-up checks it.
    ads_test::TempDir dir;
    ads_test::AdsWorld w{ads_test::Net().fill(1).latency(0), 4096, dir.path()};
};

TEST_P(ScreenLayout, ButtonsClearOfBannersPressableAndApart) {
    const auto& [state, window] = GetParam();
    engine::World& world = w.world();
    world.ui().set_screen_size(window.size.x, window.size.y);
    // The player's way in: the start-up scene puts up its ads, then opens the main menu.
    ASSERT_TRUE(world.scenes().load_now("Splash"));
    for (int i = 0; i < 60 * 30 && world.scenes().active_scene_name() == "Splash"; ++i) {
        if (state.name == "Splash" && w.overlay().banners_on_screen > 0 && !w.overlay().full_screen_showing) break;
        adnet::AdOverlay& overlay = w.overlay();
        if (overlay.full_screen_showing && overlay.close_offered) overlay.close_ad();
        w.frames(1);
    }
    if (state.name != "Splash") {
        ASSERT_EQ(world.scenes().active_scene_name(), "MainMenu");
        settle();
    }
    for (const std::string& line : state.steps) {
        ASSERT_NO_FATAL_FAILURE(step(line)) << line;
    }

    engine::GameObject* root = world.find(state.root);
    ASSERT_TRUE(root && root->active_in_hierarchy()) << state.root << " is not on screen";
    const std::vector<engine::GameObject*> shown = banners();
    std::vector<engine::Button*> used, beneath;
    for (engine::Component* c : world.components()) {
        auto* b = dynamic_cast<engine::Button*>(c);
        if (!b || !b->is_live() || !b->interactable || !b->game_object().active_in_hierarchy()) continue;
        if (w.world().find("AdNetwork") && below(b->game_object(), *world.find("AdNetwork"))) continue;
        (below(b->game_object(), *root) ? used : beneath).push_back(b);
    }
    const engine::UiSystem& ui = world.ui();
    for (engine::Button* b : used) {
        const engine::GameObject& o = b->game_object();
        const glm::vec4 r = ui.screen_rect_of(o);
        for (engine::GameObject* banner : shown) {
            const glm::vec4 br = ui.screen_rect_of(*banner);
            EXPECT_FALSE(overlap(r, br))
                << "'" << o.path() << "' (" << text_of(r) << ") lies under a banner (" << text_of(br) << ")";
        }
        const glm::vec2 centre{r.x + r.z / 2, r.y + r.w / 2};
        engine::GameObject* top = ui.hit_test(world, centre);
        EXPECT_EQ(ui.button_at(world, centre), b)
            << "a finger cannot press '" << o.path() << "': '" << (top ? top->path() : "nothing") << "' takes it";
        EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.z <= window.size.x && r.y + r.w <= window.size.y)
            << "'" << o.path() << "' (" << text_of(r) << ") reaches past the screen";
        for (engine::Button* other : used)
            if (other < b) {
                EXPECT_FALSE(overlap(r, ui.screen_rect_of(other->game_object())))
                    << "'" << o.path() << "' overlaps '" << other->game_object().path() << "'";
            }
    }
    for (const std::string& path : state.readable) {
        engine::GameObject* o = world.find(path);
        ASSERT_TRUE(o && o->active_in_hierarchy()) << path << " is not on screen";
        const glm::vec4 r = ui.screen_rect_of(*o);
        for (engine::GameObject* banner : shown)
            EXPECT_FALSE(overlap(r, ui.screen_rect_of(*banner)))
                << "'" << path << "' (" << text_of(r) << ") lies under a banner";
        EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.z <= window.size.x && r.y + r.w <= window.size.y)
            << "'" << path << "' (" << text_of(r) << ") reaches past the screen";
    }
    // A panel over buttons it replaces hides them whole: nothing of them shows through.
    if (!beneath.empty()) {
        const auto* veil = root->get_component<engine::Image>();
        ASSERT_TRUE(veil && veil->is_live())
            << state.root << " has no backing over '" << beneath.front()->game_object().path() << "'";
        EXPECT_GE(veil->color.a, 0.999f)
            << state.root << " lets '" << beneath.front()->game_object().path() << "' show through";
        const glm::vec4 r = ui.screen_rect_of(*root);
        EXPECT_TRUE(r.x <= 0 && r.y <= 0 && r.x + r.z >= window.size.x && r.y + r.w >= window.size.y)
            << state.root << " does not cover the screen";
    }
    if (w.errors() > 0)
        for (const std::string& line : engine::Log::get().lines()) ADD_FAILURE() << line;
}

std::string case_name(const ::testing::TestParamInfo<std::tuple<ScreenState, Window>>& info) {
    return std::get<0>(info.param).name + "_" + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenLayout,
                         ::testing::Combine(::testing::ValuesIn(all_states()), ::testing::ValuesIn(windows)),
                         case_name);

} // namespace
