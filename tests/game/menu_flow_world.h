#pragma once
// A headless run for the menu screens' tests: the ad network and the real assets, every scene
// the menus load as an empty stand-in (so a test sees which scene a button leads to), the
// class-wide values of a fresh program run, and helpers to build a screen's objects in code.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "ads_world.h"
#include "backends/null/null_app_backend.h"
#include "backends/null/null_audio_out.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/asset_registry.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "live.h"
#include "menus/menus_types.h"

namespace menu_test {

/// The build list of these runs: the start-up scene first and the main menu second, as free
/// drive's home button expects, then every other scene a menu can load.
inline const std::vector<std::string> scene_names = {
    "Splash",         "MainMenu",   "Gun Selection", "ModeSelection", "EpisodeSelection", "Episode1", "Episode2",
    "levelselection", "junglemode", "SnowMode",      "DesertScene",   "MountainScene",    "FreeMode", "garage"};

/// One program run with the ad network, on stand-in scenes.
class MenuWorld : public ads_test::AdsWorld {
  public:
    /// A fresh run; the network fills every request at once unless told otherwise.
    explicit MenuWorld(adnet::AdNetworkSettings settings = {}) : AdsWorld(settings) {
        menus::reset_statics();
        std::filesystem::create_directories(content_.path() / "scenes");
        for (const std::string& s : scene_names)
            std::ofstream(content_.path() / "scenes" / (s + ".json")) << "{ \"objects\": [] }\n";
        world().scenes().set_content_dir(content_.path());
        world().scenes().set_build_list(scene_names);
    }
    /// Leaves no class-wide value of the menus behind.
    ~MenuWorld() { menus::reset_statics(); }

    /// Loads a stand-in scene now, as the player would arrive on that screen.
    void arrive(std::string_view scene) { ASSERT_TRUE(world().scenes().load_now(scene)) << scene; }
    /// The active scene's name.
    const std::string& scene() { return world().scenes().active_scene_name(); }
    /// The progress store.
    engine::Prefs& prefs() { return world().prefs(); }
    /// The silent sound device.
    engine::NullAudioOut& audio() { return *backends.audio; }
    /// The addresses handed to the system's opener.
    const std::vector<std::string>& opened() { return backends.app->opened_urls(); }

    /// A new object in the active scene (or under `parent`), active or not.
    engine::GameObject& object(const std::string& name, engine::GameObject* parent = nullptr, bool active = true) {
        engine::GameObject& o = world().create_object(name, parent);
        o.set_active(active);
        return o;
    }
    /// A sound source with a real clip that does not play by itself.
    engine::AudioSource& sound(engine::GameObject& on, const char* clip = "ButtonClick") {
        auto& s = on.add_component<engine::AudioSource>();
        s.play_on_awake = false;
        s.clip = engine::Ref<engine::AudioClip>(world().assets().find<engine::AudioClip>(clip));
        if (!s.clip) throw std::runtime_error(std::string("no clip ") + clip);
        return s;
    }
    /// A UI button with an image, locked or not.
    engine::GameObject& button(const std::string& name, engine::GameObject* parent, bool interactable) {
        engine::GameObject& o = object(name, parent);
        o.add_component<engine::RectTransform>();
        o.add_component<engine::Image>();
        o.add_component<engine::Button>().interactable = interactable;
        return o;
    }
    /// How many times a clip was started.
    int plays_of(const std::string& clip) {
        int n = 0;
        for (const auto& p : audio().played()) n += p.clip == clip;
        return n;
    }

  private:
    /// The stand-in content folder.
    ads_test::TempDir content_;
};

/// Whether an object is on screen.
using game_test::live;

} // namespace menu_test
