#pragma once
#include <array>
#include <string>
#include <tuple>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/list.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/reflect/type_info.h"
#include "progress/mission_modes.h"
#include "progress/scene_names.h"

namespace menus {

/// The episode screens "Episode1" and "Episode2": four mode buttons that write "mode" and open
/// level selection, back buttons, and cross-promotion buttons shown one at a time.
class Mode_Controller : public engine::Component {
  public:
    /// Click sound of the mode and back buttons.
    engine::Ref<engine::AudioSource> btnmusic;
    /// Cross-promotion buttons the rotation shows in turn.
    engine::List<engine::Ref<engine::GameObject>> AdButton;
    /// Index in AdButton of the button shown last.
    int temp = 0;

    /// Normal speed, the stored volume and the top-right banner.
    void start() override;

    /// Jungle.
    void Modebtn1();
    /// Snow.
    void Modebtn2();
    /// Desert.
    void Modebtn3();
    /// Mountain.
    void Modebtn4();
    /// Back from Episode 1 to the episode screen.
    void backbtnEp1();
    /// Back from Episode 2 to the episode screen.
    void backbtnEp2();
    /// Opens a cross-promotion address.
    void Link(const std::string& url);
    /// Every 3 s hides the cross-promotion buttons and shows the next one.
    engine::Routine adbtncahnger();

    /// Scene fields.
    static constexpr auto fields() {
        return std::tuple{engine::field("btnmusic", &Mode_Controller::btnmusic),
                          engine::field("AdButton", &Mode_Controller::AdButton),
                          engine::field("temp", &Mode_Controller::temp)};
    }
    /// What buttons may call, and the routine by name.
    static constexpr auto methods() {
        return std::tuple{engine::method("Modebtn1", &Mode_Controller::Modebtn1),
                          engine::method("Modebtn2", &Mode_Controller::Modebtn2),
                          engine::method("Modebtn3", &Mode_Controller::Modebtn3),
                          engine::method("Modebtn4", &Mode_Controller::Modebtn4),
                          engine::method("backbtnEp1", &Mode_Controller::backbtnEp1),
                          engine::method("backbtnEp2", &Mode_Controller::backbtnEp2),
                          engine::method("Link", &Mode_Controller::Link),
                          engine::method("adbtncahnger", &Mode_Controller::adbtncahnger)};
    }
    /// Level selection (the mode buttons) and episode selection (back).
    static constexpr auto scene_loads() {
        return std::array{progress::scenes::level_selection, progress::scenes::episode_selection};
    }

  private:
    /// The click, "mode" written, then level selection.
    void choose_mode(progress::ModeNumber mode);
    /// The click, then the episode screen.
    void back_to_episodes();
};

} // namespace menus
