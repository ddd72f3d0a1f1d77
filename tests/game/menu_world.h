#pragma once
// Menu screens built in code for the menu tests: the objects a scene would give each component,
// on a world whose scene loads reach empty stand-ins of the menu scenes.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ads/ads_types.h"
#include "app/game_setup.h"
#include "backends/null/null_audio_out.h"
#include "backends/null/null_services.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/asset_registry.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "live.h"
#include "menus/gun_selection.h"
#include "menus/main_controller.h"
#include "menus/selectionhandler.h"
#include "quiet_ad_service.h"

namespace main_menu_test {

/// Makes the world load the empty stand-ins of "MainMenu", "Gun Selection", "ModeSelection" and
/// "EpisodeSelection", so a test sees which scene a menu asked for.
inline void use_menu_scenes(engine::World& world) {
    world.scenes().set_content_dir(OFFROAD_FIXTURES_DIR "/menus");
    std::vector<std::string> errors;
    world.scenes().load_build_list(errors);
    for (const std::string& e : errors) ADD_FAILURE() << e;
}

/// A new object, active or not, at the root or under `parent`.
inline engine::GameObject& object(engine::World& world, const std::string& name, bool active = true,
                                  engine::GameObject* parent = nullptr) {
    engine::GameObject& o = world.create_object(name, parent);
    o.set_active(active);
    return o;
}

/// A reference to the object.
inline engine::Ref<engine::GameObject> ref(engine::GameObject& o) { return engine::Ref<engine::GameObject>(o); }

/// A silent source of the clip "Click", played only when asked.
inline engine::Ref<engine::AudioSource> click_source(engine::World& world, const std::string& name) {
    auto* clip = world.assets().find<engine::AudioClip>("Click");
    if (!clip) clip = &world.assets().add<engine::AudioClip>("Click");
    auto& source = object(world, name).add_component<engine::AudioSource>();
    source.play_on_awake = false;
    source.clip = engine::Ref<engine::AudioClip>(*clip);
    return engine::Ref<engine::AudioSource>(source);
}

/// How often the click clip was played.
inline int clicks(const engine::NullBackends& backends) {
    const auto& played = backends.audio->played();
    return static_cast<int>(
        std::count_if(played.begin(), played.end(), [](const auto& p) { return p.clip == "Click"; }));
}

/// A text label on its own object.
inline engine::Ref<engine::Text> label(engine::World& world, const std::string& name) {
    return engine::Ref<engine::Text>(object(world, name).add_component<engine::Text>());
}

/// A main menu as "MainMenu" wires it: both panels closed, the steering glow on, the slider at
/// 0.5 until the start-up sets it, and every address set. Not started until the next frame.
inline menus::Main_Controller& main_menu(engine::World& world) {
    engine::GameObject& canvas = object(world, "Canvas");
    canvas.add_component<engine::Canvas>();
    canvas.add_component<engine::CanvasScaler>();
    auto& slider = object(world, "VolumeSlider", true, &canvas).add_component<engine::Slider>();
    slider.value = 0.5f;
    auto& menu = object(world, "MainMenuController").add_component<menus::Main_Controller>();
    menu._canvas = engine::Ref<engine::Canvas>(*canvas.get_component<engine::Canvas>());
    menu.soundslider = engine::Ref<engine::Slider>(slider);
    menu.settingpannel = ref(object(world, "SettingsPanel", false, &canvas));
    menu.exitpannel = ref(object(world, "ExitPanel", false, &canvas));
    menu.steeringglow = ref(object(world, "SteeringGlow", true, &canvas));
    menu.leftrightglow = ref(object(world, "LeftRightGlow", false, &canvas));
    menu.btnclicksound = click_source(world, "ClickSound");
    menu.storeDetailsAddress = "https://store.example/apps/details";
    menu.developerPageAddress = "https://store.example/developer?name=Offroad";
    menu.privacyPolicyAddress = "https://offroad.example/privacy";
    menu.promoAddress1 = "https://store.example/apps/details?id=com.offroad.rally";
    menu.promoAddress2 = "https://store.example/apps/details?id=com.offroad.trucks";
    menu.promoAddress3 = "https://store.example/apps/details?id=com.offroad.bikes";
    menu.promoAddress4 = "https://store.example/apps/details?id=com.offroad.boats";
    return menu;
}

/// The menu canvas's screen-match mode.
inline int match_mode(const menus::Main_Controller& menu) {
    return menu._canvas->game_object().require_component<engine::CanvasScaler>().screen_match_mode;
}

/// A vehicle shop as "Gun Selection" wires it, with one vehicle per price, every vehicle shown
/// and the dialogue and loading panel closed. Not started until the next frame.
inline menus::Gun_Selection& shop(engine::World& world, std::vector<int> prices) {
    auto& shop = object(world, "GunSelection").add_component<menus::Gun_Selection>();
    for (size_t i = 0; i < prices.size(); ++i) {
        shop.guns.push_back(ref(object(world, "Vehicle" + std::to_string(i))));
        shop.gun_prices.push_back(prices[i]);
    }
    shop.pricetext = label(world, "PriceText");
    shop.loadingtext = label(world, "LoadingText");
    shop.total_cash = label(world, "CashText");
    shop.nextBtn = engine::Ref<engine::Button>(object(world, "NextButton").add_component<engine::Button>());
    shop.noCashDialogue = ref(object(world, "NoCashDialogue", false));
    shop.Loading_Pannel = ref(object(world, "LoadingPanel", false));
    shop.gunprice = ref(object(world, "PriceTag"));
    shop.buybtn = ref(object(world, "BuyButton"));
    return shop;
}

/// A headless run with null backends and every game type registered, loading the menu stand-ins.
class MenuWorld {
  public:
    /// A fresh run with a quiet log.
    MenuWorld() {
        engine::Log::get().set_echo(false);
        engine::Log::get().clear();
        ads::reset_statics();
        offroad::register_all_types(world_->registry());
        use_menu_scenes(*world_);
        ads_test::quiet_ad_service(*world_);
    }
    /// Lets the log echo again.
    ~MenuWorld() {
        world_.reset();
        ads::reset_statics();
        engine::Log::get().set_echo(true);
    }
    /// The world.
    engine::World& world() { return *world_; }
    /// Its progress store.
    engine::Prefs& prefs() { return world_->prefs(); }
    /// Runs whole frames of 1/60 s.
    void frames(int n) {
        for (int i = 0; i < n; ++i) world_->frame(1.0 / 60.0);
    }
    /// The active scene's name ("" before any load).
    const std::string& scene() const { return world_->scenes().active_scene_name(); }
    /// How often the click clip was played.
    int clicks() const { return main_menu_test::clicks(backends); }

    /// The concrete null backends.
    engine::NullBackends backends;

  private:
    /// The run.
    std::unique_ptr<engine::World> world_ = std::make_unique<engine::World>(engine::make_null_services(&backends));
};

/// Whether an object is on screen.
using game_test::live;

} // namespace main_menu_test
