#pragma once
#include <string>
#include <tuple>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/list.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/reflect/type_info.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "platform/player_vehicle_source.h"

namespace level {

/// The free-drive clock's text for `time` seconds: whole minutes, ":" and the seconds, neither
/// padded, so 65 reads "1:5", 600 "10:0" and 0 "0:0".
std::string free_drive_clock_text(int time);

/// The free-drive scene's controller: activates the chosen vehicle, runs the clock that
/// checkpoints feed, shows the pause, settings and fail panels and answers the scene's buttons.
/// It also tells the vehicle package's camera which vehicle the player drives.
class FreeMode : public engine::Component, public platform::PlayerVehicleSource {
  public:
    /// One vehicle per shop item, all inactive in the scene; indexed by "vehicle".
    engine::List<engine::Ref<engine::GameObject>> player;
    /// Settings panel; open, it holds the time scale at 0.
    engine::Ref<engine::GameObject> settingsPanel;
    /// Ad-loading overlay shown for a second before the pause or fail panel.
    engine::Ref<engine::GameObject> adLoading;
    /// Shown once the time has run out.
    engine::Ref<engine::GameObject> failPanel;
    /// Pause panel; the clock keeps running under it.
    engine::Ref<engine::GameObject> pausePanel;
    /// A loading panel the scene carries; nothing here drives it.
    engine::Ref<engine::GameObject> loadingPanel;
    /// Shown by the steering-wheel button.
    engine::Ref<engine::GameObject> steeringActive;
    /// Shown by the left/right button.
    engine::Ref<engine::GameObject> touchActive;
    /// Seconds left on the clock; its scene value is the drive's start time.
    int totalSeconds = 0;
    /// The time-left label.
    engine::Ref<engine::Text> timer;
    /// Volume slider, set from "soundvalue" when the scene starts.
    engine::Ref<engine::Slider> soundSlider;
    /// Address of the store page listing the maker's titles, opened by More.
    std::string moreGamesUrl;

    /// Scene start-up: time scale, the chosen vehicle, the volume, the clock, no banners.
    void start() override;
    /// The vehicle "vehicle" picks from `player`, for the vehicle package's camera.
    engine::Transform* player_vehicle() override;

    /// The overlay, then the pause panel a second later; the clock keeps running.
    void Pause();
    /// Hides the pause panel.
    void Resume();
    /// Opens the settings panel and freezes the game.
    void Setting();
    /// Closes the settings panel and lets the game run again.
    void BckFromSettings();
    /// Shows the steering-wheel object instead of the left/right one.
    void steering();
    /// Shows the left/right object instead of the steering-wheel one.
    void leftright();
    /// Starts the drive over by loading this scene again.
    void Reply();
    /// Opens the maker's store page.
    void More();
    /// Back to the scene at build index 1, the main menu.
    void Home();

    /// One clock tick: shows `time`, then either starts the fail sequence or waits a second,
    /// takes a second off totalSeconds and starts the next tick with it.
    engine::Routine TimerDisplay(int time);
    /// A second later the overlay goes and the panel of `action` shows: "P" pause, "F" fail.
    engine::Routine ShowPanel(std::string action);

    /// Scene fields, in the order the scene editor lists them.
    static constexpr auto fields() {
        using C = FreeMode;
        using engine::field;
        return std::tuple{
            field("player", &C::player),
            field("settingsPanel", &C::settingsPanel),
            field("adLoading", &C::adLoading),
            field("failPanel", &C::failPanel),
            field("pausePanel", &C::pausePanel),
            field("loadingPanel", &C::loadingPanel),
            field("steeringActive", &C::steeringActive),
            field("touchActive", &C::touchActive),
            field("totalSeconds", &C::totalSeconds),
            field("timer", &C::timer),
            field("soundSlider", &C::soundSlider),
            field("moreGamesUrl", &C::moreGamesUrl),
        };
    }
    /// What buttons may call and the routines started by name.
    static constexpr auto methods() {
        using C = FreeMode;
        using engine::method;
        return std::tuple{
            method("Pause", &C::Pause),         method("Resume", &C::Resume),
            method("Setting", &C::Setting),     method("BckFromSettings", &C::BckFromSettings),
            method("steering", &C::steering),   method("leftright", &C::leftright),
            method("Reply", &C::Reply),         method("More", &C::More),
            method("Home", &C::Home),           method("TimerDisplay", &C::TimerDisplay),
            method("ShowPanel", &C::ShowPanel),
        };
    }
};

} // namespace level
