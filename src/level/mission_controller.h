#pragma once
#include <array>
#include <string>
#include <tuple>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/list.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/reflect/type_info.h"
#include "engine/render/material.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "level/level_result.h"
#include "progress/mission_modes.h"
#include "progress/volume_setting.h"

namespace level {

/// The text the countdown shows with `remaining` seconds left: "0", the minutes, then ":" or ":0"
/// and the seconds, so 89 reads "01:29" and 605 reads "010:05".
std::string countdown_text(int remaining);

namespace detail {
/// The fields of a fields() table, or none: what one mode has and another lacks.
template <bool Keep, class Fields> constexpr auto fields_if(Fields fields) {
    if constexpr (Keep)
        return fields;
    else
        return std::tuple{};
}
} // namespace detail

/// One mission scene's controller: sets the level up from the saved choices, runs its countdown,
/// turns the mode's outcome flags into a completion or a failure, pays and unlocks, and answers
/// the level's buttons. Controller_Script, ModeTwo_Scripts, DesertMode_Script and
/// MountainMode_Script are this over their mode's row, which also says which fields each has and
/// where its scene editor lists them.
template <progress::ModeNumber N> class MissionController : public engine::Component {
  public:
    /// The mode's row of the mode table.
    static constexpr const progress::MissionMode& mode = progress::mission_mode(N);

    /// Pause panel.
    engine::Ref<engine::GameObject> pausepannel;
    /// Level-complete panel.
    engine::Ref<engine::GameObject> compannel;
    /// Level-failed panel.
    engine::Ref<engine::GameObject> failpannel;
    /// The on-screen driving controls.
    engine::Ref<engine::GameObject> allcontrollbtnspannel;
    /// Stand-by camera, live while a panel covers the level.
    engine::Ref<engine::GameObject> cameraobject;
    /// Highlight of the steering-wheel choice in the settings panel.
    engine::Ref<engine::GameObject> steerinimageglow;
    /// Highlight of the left/right-buttons choice in the settings panel.
    engine::Ref<engine::GameObject> leftrigfhtimageglow;
    /// Settings panel (volume and control choices).
    engine::Ref<engine::GameObject> settingPannel;
    /// Next-level button of the complete panel, with an Image and a Button.
    engine::Ref<engine::GameObject> nextbutton;
    /// Button offered after the last level.
    engine::Ref<engine::GameObject> nextformode;
    /// Extra scene object shown on some levels and with the tutorial (jungle and snow).
    engine::Ref<engine::GameObject> JeepMan;
    /// Per-level object groups (jungle: all five; snow: g1 only).
    engine::Ref<engine::GameObject> g1, g2, g3, g4, g5;
    /// The in-level cameras.
    engine::Ref<engine::GameObject> allcameras;
    /// Overlay shown for a second before the pause and complete panels.
    engine::Ref<engine::GameObject> adLoading;
    /// Loading overlay shown before a scene change.
    engine::Ref<engine::GameObject> loadingpannel;
    /// Spawn marker of each level.
    engine::List<engine::Ref<engine::GameObject>> playerspawnpos;
    /// Root of each level; its length is the number of levels.
    engine::List<engine::Ref<engine::GameObject>> all_levles;
    /// One vehicle per shop item, indexed by "vehicle".
    engine::List<engine::Ref<engine::GameObject>> allcars;
    /// Carries the on-screen controls (jungle only).
    engine::Ref<engine::GameObject> Canvaobject;
    /// Tutorial overlay.
    engine::Ref<engine::GameObject> tutorialcanavas;
    /// The vehicle taken from allcars when the scene starts.
    engine::Ref<engine::GameObject> playercar;
    /// Volume slider, 0 to 1.
    engine::Ref<engine::Slider> soundslider;
    /// Countdown display.
    engine::Ref<engine::Text> TimeDisplay;
    /// Time limit of each level in whole seconds.
    engine::List<int> alltimes;
    /// Set once the countdown has run out.
    bool TimeOver = false;
    /// Three bodies whose material changes per level.
    engine::List<engine::Ref<engine::GameObject>> playerbody;
    /// Material choices for playerbody 0, 1 and 2.
    engine::List<engine::Ref<engine::Material>> player1, player2, player3;
    /// Mountain only: the countdown runs only if this is set when it starts.
    bool Timerstop = false;
    /// The HUD's "LEVEL N" (the level counted from 1), when the scene has one.
    engine::Ref<engine::Text> LevelDisplay;
    /// The complete panel's reward ("+500"), when the scene has one.
    engine::Ref<engine::Text> RewardDisplay;
    /// The complete panel's time and best time, when the scene has them.
    engine::Ref<LevelResult> ResultDisplay;

    /// Failure is armed: once the time is out, the level fails. Lives for the whole run.
    static inline bool failfalg = true;
    /// The vehicle has reached the goal.
    static inline bool comflag = false;
    /// The goal was reached and the completion is still to be started.
    static inline bool flagtrueonce = false;

    /// Scene start-up: vehicle, level, volume, tutorial, per-level dressing and the countdown.
    void start() override;
    /// The volume step, then the outcome check.
    void update() override;

    /// Pauses the level; the countdown keeps running.
    void pausebtn();
    /// Brings the level back.
    void resumebtn();
    /// Opens the settings panel.
    void Setting();
    /// Closes the settings panel.
    void crosssettingpannel();
    /// Highlights the steering-wheel choice (the highlight only).
    void steering();
    /// Highlights the left/right-buttons choice (the highlight only).
    void leftright();
    /// Next level: writes the level key and reloads the scene 2.5 s later.
    void nextbtn();
    /// Plays the same level again at once.
    void replay();
    /// Back to level selection at once.
    void levelsbtn();
    /// Back to the main menu 2.5 s later.
    void homebtn();
    /// The button after the last level: on to the next part of the game.
    void nextformodeMethod();
    /// Jungle only: to episode selection.
    void NextbuttonEP2();
    /// The level failed: controls, vehicle and cameras off, fail panel on.
    void FailMethod();
    /// The level completed: unlock, reward, and the complete panel a second later.
    void CompleteMethod();

    /// Shows the pause panel a second after the pause.
    engine::Routine DelayP();
    /// Shows the complete panel a second after the completion.
    engine::Routine DelayC();
    /// The loading overlay, then the mode's scene again.
    engine::Routine DelayN();
    /// The loading overlay, then the main menu.
    engine::Routine DelayHome();
    /// The countdown from `time` seconds.
    engine::Routine LevelTimeDisplay(int time);

    /// Scene fields, in the order the mode's scene editor lists them: the jungle controller's order,
    /// with the mode's own objects, the on-screen controls and Timerstop only where the mode has them.
    static constexpr auto fields() {
        using C = MissionController;
        using detail::fields_if;
        using engine::field;
        constexpr auto glows = std::tuple{field("steerinimageglow", &C::steerinimageglow),
                                          field("leftrigfhtimageglow", &C::leftrigfhtimageglow)};
        constexpr auto settings = std::tuple{field("settingPannel", &C::settingPannel)};
        constexpr auto jeepman = std::tuple{field("JeepMan", &C::JeepMan), field("g1", &C::g1)};
        constexpr auto more_groups =
            std::tuple{field("g2", &C::g2), field("g3", &C::g3), field("g4", &C::g4), field("g5", &C::g5)};
        constexpr auto tutorial = std::tuple{field("tutorialcanavas", &C::tutorialcanavas)};
        constexpr auto controls = std::tuple_cat(std::tuple{field("Canvaobject", &C::Canvaobject)}, tutorial);
        constexpr auto slider = std::tuple{field("soundslider", &C::soundslider)};
        constexpr auto display = std::tuple{field("TimeDisplay", &C::TimeDisplay)};
        constexpr auto limits = std::tuple{field("alltimes", &C::alltimes)};
        constexpr auto over = std::tuple{field("TimeOver", &C::TimeOver)};
        constexpr auto clock = [&] {
            if constexpr (mode.clock_fields == progress::ClockFields::display_first)
                return std::tuple_cat(display, limits, over);
            else if constexpr (mode.clock_fields == progress::ClockFields::limits_first)
                return std::tuple_cat(limits, display, over);
            else
                return std::tuple_cat(limits, over, display);
        }();
        constexpr bool has_controls = mode.switches_control_type;
        return std::tuple_cat(
            std::tuple{field("pausepannel", &C::pausepannel), field("compannel", &C::compannel),
                       field("failpannel", &C::failpannel),
                       field("allcontrollbtnspannel", &C::allcontrollbtnspannel),
                       field("cameraobject", &C::cameraobject)},
            fields_if<mode.settings_panel_first>(settings), glows, fields_if<!mode.settings_panel_first>(settings),
            std::tuple{field("nextbutton", &C::nextbutton), field("nextformode", &C::nextformode)},
            fields_if < mode.jungle_level_groups || mode.jeepman_with_materials > (jeepman),
            fields_if<mode.jungle_level_groups>(more_groups),
            std::tuple{field("allcameras", &C::allcameras), field("adLoading", &C::adLoading),
                       field("loadingpannel", &C::loadingpannel)},
            fields_if<!has_controls>(tutorial),
            std::tuple{field("failfalg", &C::failfalg), field("comflag", &C::comflag),
                       field("flagtrueonce", &C::flagtrueonce), field("playerspawnpos", &C::playerspawnpos),
                       field("all_levles", &C::all_levles), field("allcars", &C::allcars)},
            fields_if<has_controls>(controls), std::tuple{field("playercar", &C::playercar)},
            fields_if<!mode.has_timerstop>(slider), clock,
            std::tuple{field("playerbody", &C::playerbody), field("player1", &C::player1),
                       field("player2", &C::player2), field("player3", &C::player3)},
            fields_if<mode.has_timerstop>(std::tuple_cat(slider, std::tuple{field("Timerstop", &C::Timerstop)})),
            std::tuple{field("LevelDisplay", &C::LevelDisplay), field("RewardDisplay", &C::RewardDisplay),
                       field("ResultDisplay", &C::ResultDisplay)});
    }

    /// What buttons and delayed calls may call.
    static constexpr auto methods() {
        using C = MissionController;
        auto common = std::tuple{
            engine::method("pausebtn", &C::pausebtn),
            engine::method("resumebtn", &C::resumebtn),
            engine::method("Setting", &C::Setting),
            engine::method("crosssettingpannel", &C::crosssettingpannel),
            engine::method("steering", &C::steering),
            engine::method("leftright", &C::leftright),
            engine::method("nextbtn", &C::nextbtn),
            engine::method("replay", &C::replay),
            engine::method("levelsbtn", &C::levelsbtn),
            engine::method("homebtn", &C::homebtn),
            engine::method("nextformodeMethod", &C::nextformodeMethod),
            engine::method("FailMethod", &C::FailMethod),
            engine::method("CompleteMethod", &C::CompleteMethod),
            engine::method("DelayP", &C::DelayP),
            engine::method("DelayC", &C::DelayC),
            engine::method("DelayN", &C::DelayN),
            engine::method("DelayHome", &C::DelayHome),
        };
        if constexpr (mode.has_episode2_button)
            return std::tuple_cat(common, std::tuple{engine::method("NextbuttonEP2", &C::NextbuttonEP2)});
        else
            return common;
    }

    /// The scenes the level's buttons lead to: its own (next, replay), the main menu (home), level
    /// selection (levels), where the button after the last level leads and, with the episode-2
    /// button, episode selection.
    static constexpr auto scene_loads() {
        namespace scenes = progress::scenes;
        std::array common{mode.own_scene, scenes::main_menu, scenes::level_selection, mode.next_mode_scene};
        if constexpr (mode.has_episode2_button)
            return std::array{common[0], common[1], common[2], common[3], scenes::episode_selection};
        else
            return common;
    }

  private:
    /// The mode's current level, read afresh each time.
    int level() const;
    /// The mode's highest unlocked level.
    int unlocked() const;
    /// The mode's last level, whose next button leads to the next mode: the scene's last level
    /// root, so a level added to the scene data needs no change here.
    int last_level() const { return static_cast<int>(all_levles.size()) - 1; }
    /// The outcome check of every frame.
    void check_outcome();
    /// Step 8 of start-up: the mode's per-level objects.
    void show_level_objects();
    /// Step 10 of start-up: the bodies' materials for the level.
    void dress_bodies();
    /// Hides the next button's image and button and offers the next-mode button.
    void offer_next_mode();

    /// Writes the drive's time to the level's record and shows it on the complete panel.
    void record_time();

    /// Game time when the level came to life, and when its goal was reached (below 0: not yet).
    /// Game time stands still under the tutorial's pause, so its reading does not count.
    double started_at_ = 0.0, reached_at_ = -1.0;
    /// The sound slider and the stored volume.
    progress::VolumeSetting volume_;
};

} // namespace level
