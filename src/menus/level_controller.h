#pragma once
#include <array>
#include <string_view>
#include <tuple>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/reflect/type_info.h"
#include "progress/mission_modes.h"
#include "progress/scene_names.h"

namespace menus {

/// Level selection: shows the level panel of the stored mode, and on a level button writes that
/// mode's level key, stops the menu music and loads the mode's mission scene 2 s later.
class level_Controller : public engine::Component {
  public:
    /// Level panel of mode 1 (jungle).
    engine::Ref<engine::GameObject> mode1pannel;
    /// Level panel of mode 2 (snow).
    engine::Ref<engine::GameObject> mode2pannel;
    /// Level panel of mode 3 (desert).
    engine::Ref<engine::GameObject> mode3pannel;
    /// Level panel of mode 4 (mountain).
    engine::Ref<engine::GameObject> mode4pannel;
    /// A loading panel this component leaves alone.
    engine::Ref<engine::GameObject> loadingpannel;
    /// Overlay shown from the level choice until the mission scene loads.
    engine::Ref<engine::GameObject> adLoading;
    /// Click sound of the level and back buttons.
    engine::Ref<engine::AudioSource> btnclick;

    /// The banner, normal speed, the stored volume and the panel of the stored mode.
    void start() override;

    /// A jungle level button (0-based level).
    void allbtn_number(int number);
    /// A snow level button.
    void mode2levelbtn(int modeno);
    /// A desert level button.
    void mode3levelbtn(int desno);
    /// A mountain level button.
    void mode4levelbtn(int Mounno);
    /// Back to Episode 1.
    void Back();
    /// Back to Episode 2.
    void Back2();

    /// 2 s, then the music stops and "junglemode" loads.
    engine::Routine Delay();
    /// 2 s, then the music stops and "SnowMode" loads.
    engine::Routine snowDelay();
    /// 2 s, then the music stops and "DesertScene" loads.
    engine::Routine desertDelay();
    /// 2 s, then the music stops and "MountainScene" loads.
    engine::Routine mountainDelay();

    /// Scene fields.
    static constexpr auto fields() {
        return std::tuple{engine::field("mode1pannel", &level_Controller::mode1pannel),
                          engine::field("mode2pannel", &level_Controller::mode2pannel),
                          engine::field("mode3pannel", &level_Controller::mode3pannel),
                          engine::field("mode4pannel", &level_Controller::mode4pannel),
                          engine::field("loadingpannel", &level_Controller::loadingpannel),
                          engine::field("adLoading", &level_Controller::adLoading),
                          engine::field("btnclick", &level_Controller::btnclick)};
    }
    /// What buttons may call, and the routines by name.
    static constexpr auto methods() {
        return std::tuple{engine::method("allbtn_number", &level_Controller::allbtn_number),
                          engine::method("mode2levelbtn", &level_Controller::mode2levelbtn),
                          engine::method("mode3levelbtn", &level_Controller::mode3levelbtn),
                          engine::method("mode4levelbtn", &level_Controller::mode4levelbtn),
                          engine::method("Back", &level_Controller::Back),
                          engine::method("Back2", &level_Controller::Back2),
                          engine::method("Delay", &level_Controller::Delay),
                          engine::method("snowDelay", &level_Controller::snowDelay),
                          engine::method("desertDelay", &level_Controller::desertDelay),
                          engine::method("mountainDelay", &level_Controller::mountainDelay)};
    }
    /// The four missions and the two episode screens (back).
    static constexpr auto scene_loads() {
        constexpr auto missions = progress::mission_scenes();
        std::array<std::string_view, missions.size() + 2> out{};
        for (size_t k = 0; k < missions.size(); ++k) out[k] = missions[k];
        out[missions.size()] = progress::scenes::episode1;
        out[missions.size() + 1] = progress::scenes::episode2;
        return out;
    }

  private:
    /// The click, the mode's level key written, its routine started and the overlay shown.
    void choose_level(progress::ModeNumber mode, int level);
    /// The body of the four routines: 2 s, the music off, the mode's mission scene.
    engine::Routine load_mission(progress::ModeNumber mode);
};

} // namespace menus
