#pragma once
#include <array>
#include <string>
#include <tuple>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/reflect/type_info.h"
#include "progress/scene_names.h"

namespace menus {

/// The mode screen ("ModeSelection": garage or free drive, and day or night) and the episode
/// screen ("EpisodeSelection", with Episode 2 locked until it is earned). It hands the day or
/// night choice to free drive through `isDay`.
class MainMode : public engine::Component {
  public:
    /// Panel with the mission or free-drive choice.
    engine::Ref<engine::GameObject> mainModeSelection;
    /// Panel with the day or night choice of free drive.
    engine::Ref<engine::GameObject> freeModeSelection;
    /// Loading panel shown before some scene changes.
    engine::Ref<engine::GameObject> loadingPanel;
    /// The Episode 2 button: a UI button and a shine effect, both locked in the scene.
    engine::Ref<engine::GameObject> Episode2UnlockBtn;
    /// Lock image over the Episode 2 button.
    engine::Ref<engine::GameObject> ImageLock;
    /// Day (true) or night (false) for the next scene dressed for either; lives for the whole run.
    static inline bool isDay = false;

    /// Unlocks Episode 2 when earned, sets the banners and chooses day, as one block that a
    /// broken scene set-up ends silently.
    void start() override;

    /// From the mission choice to the day or night choice.
    void FreeMode();
    /// From the day or night choice back to the mission choice.
    void Back();
    /// Into the garage.
    void ParkingMode();
    /// Into the garage behind the loading panel.
    void BackToGarage();
    /// To the main menu behind the loading panel.
    void BacktoMain();
    /// Into Episode 1.
    void Episode1Select();
    /// Into Episode 2; the button's interactable flag is the only gate.
    void Episode2Select();
    /// Free drive by day.
    void DayMode();
    /// Free drive by night.
    void NightMode();
    /// Loads free drive (a delayed call).
    void loadScene();
    /// Opens a cross-promotion address.
    void Ad(const std::string& url);

    /// Scene fields.
    static constexpr auto fields() {
        return std::tuple{engine::field("mainModeSelection", &MainMode::mainModeSelection),
                          engine::field("freeModeSelection", &MainMode::freeModeSelection),
                          engine::field("loadingPanel", &MainMode::loadingPanel),
                          engine::field("Episode2UnlockBtn", &MainMode::Episode2UnlockBtn),
                          engine::field("ImageLock", &MainMode::ImageLock),
                          engine::field("isDay", &MainMode::isDay)};
    }
    /// What buttons and the delayed call may call.
    static constexpr auto methods() {
        return std::tuple{engine::method("FreeMode", &MainMode::FreeMode),
                          engine::method("Back", &MainMode::Back),
                          engine::method("ParkingMode", &MainMode::ParkingMode),
                          engine::method("BackToGarage", &MainMode::BackToGarage),
                          engine::method("BacktoMain", &MainMode::BacktoMain),
                          engine::method("Episode1Select", &MainMode::Episode1Select),
                          engine::method("Episode2Select", &MainMode::Episode2Select),
                          engine::method("DayMode", &MainMode::DayMode),
                          engine::method("NightMode", &MainMode::NightMode),
                          engine::method("loadScene", &MainMode::loadScene),
                          engine::method("Ad", &MainMode::Ad)};
    }
    /// The garage, the main menu, the two episodes and free drive.
    static constexpr auto scene_loads() {
        namespace scenes = progress::scenes;
        return std::array{scenes::garage, scenes::main_menu, scenes::episode1, scenes::episode2, scenes::free_mode};
    }

  private:
    /// The start-up block, run inside start's silent guard.
    void set_up();
    /// Day or night chosen: the loading panel, the ads, and free drive 2.5 s later.
    void start_free_drive(bool day);
};

} // namespace menus
