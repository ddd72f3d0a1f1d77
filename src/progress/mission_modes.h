#pragma once
#include <array>
#include <cstddef>
#include <string_view>

#include "progress/keys.h"
#include "progress/scene_names.h"

/// What sets the four mission modes apart, one row a mode. The menus pick a mode by its number
/// and hand its keys and scene on; the mission controllers and the vehicles' contact components
/// are written once over a row, each mode keeping its own keys, scenes, flags and quirks here.
namespace progress {

/// A mission mode by the number the mode screen stores in "mode".
enum class ModeNumber : int { jungle = 1, snow = 2, desert = 3, mountain = 4 };

/// How a mode's pause button hides the level.
enum class PauseStyle {
    /// Controls off, the ad overlay, then the vehicle and cameras off; the panel comes with DelayP.
    standard,
    /// As standard, but the fail panel is closed first.
    closes_fail_panel_first,
    /// The pause panel comes at once, before everything else; DelayP shows it again.
    panel_first,
};

/// How a mode's resume button brings the level back.
enum class ResumeStyle {
    /// Fail panel off first, then the level back.
    standard,
    /// Leaves the fail panel alone and repeats the last two steps at the end.
    keeps_fail_panel,
};

/// The order of the countdown's three fields among a controller's scene fields.
enum class ClockFields {
    /// TimeDisplay, alltimes, TimeOver.
    display_first,
    /// alltimes, TimeDisplay, TimeOver.
    limits_first,
    /// alltimes, TimeOver, TimeDisplay.
    over_before_display,
};

/// One mission mode's traits.
struct MissionMode {
    /// The mode's number on the mode screen.
    ModeNumber number;
    /// The level being played.
    std::string_view current_level_key;
    /// The highest unlocked level.
    std::string_view unlock_key;
    /// The mode's own scene, loaded from level selection and reloaded by next and replay.
    std::string_view own_scene;
    /// The level-selection routine that loads the scene after a level button.
    std::string_view selection_routine;
    /// Where the button after the last level leads.
    std::string_view next_mode_scene;
    /// That button unlocks the second episode first.
    bool next_mode_unlocks_episode2;
    /// The scene hands "ControllType" to the on-screen controls (the others keep the stored type).
    bool switches_control_type;
    /// The tutorial brings JeepMan along.
    bool tutorial_shows_jeepman;
    /// The per-level groups g1 to g5 and JeepMan (see Controller_Script); else g1 on levels 7 and 8
    /// only where JeepMan comes with the materials.
    bool jungle_level_groups;
    /// JeepMan comes with the materials of levels 1, 2, 4, 5, 7 and 8.
    bool jeepman_with_materials;
    /// The next button of level 9 is swapped for the next-mode button already at start-up, not
    /// only at completion.
    bool last_level_button_at_start;
    /// nextbtn writes its two device-log lines.
    bool logs_next;
    /// Offers NextbuttonEP2.
    bool has_episode2_button;
    /// Keeps the Timerstop flag that its countdown reads.
    bool has_timerstop;
    /// Its controller lists settingPannel before the two highlights among its scene fields.
    bool settings_panel_first;
    /// Where its controller lists the countdown's fields.
    ClockFields clock_fields;
    /// Pause behaviour.
    PauseStyle pause;
    /// Resume behaviour.
    ResumeStyle resume;
};

/// The four modes in number order.
inline constexpr std::array<MissionMode, 4> mission_modes{{
    {.number = ModeNumber::jungle,
     .current_level_key = keys::current_level,
     .unlock_key = keys::mode_one_level_open,
     .own_scene = scenes::jungle_mode,
     .selection_routine = "Delay",
     .next_mode_scene = scenes::episode1,
     .next_mode_unlocks_episode2 = false,
     .switches_control_type = true,
     .tutorial_shows_jeepman = true,
     .jungle_level_groups = true,
     .jeepman_with_materials = false,
     .last_level_button_at_start = false,
     .logs_next = true,
     .has_episode2_button = true,
     .has_timerstop = false,
     .settings_panel_first = false,
     .clock_fields = ClockFields::display_first,
     .pause = PauseStyle::standard,
     .resume = ResumeStyle::standard},
    {.number = ModeNumber::snow,
     .current_level_key = keys::current_level2,
     .unlock_key = keys::mode_two_level_open,
     .own_scene = scenes::snow_mode,
     .selection_routine = "snowDelay",
     .next_mode_scene = scenes::episode_selection,
     .next_mode_unlocks_episode2 = true,
     .switches_control_type = false,
     .tutorial_shows_jeepman = true,
     .jungle_level_groups = false,
     .jeepman_with_materials = true,
     .last_level_button_at_start = false,
     .logs_next = true,
     .has_episode2_button = false,
     .has_timerstop = false,
     .settings_panel_first = false,
     .clock_fields = ClockFields::limits_first,
     .pause = PauseStyle::standard,
     .resume = ResumeStyle::standard},
    {.number = ModeNumber::desert,
     .current_level_key = keys::current_level3,
     .unlock_key = keys::mode_three_level_open,
     .own_scene = scenes::desert_scene,
     .selection_routine = "desertDelay",
     .next_mode_scene = scenes::main_menu,
     .next_mode_unlocks_episode2 = false,
     .switches_control_type = false,
     .tutorial_shows_jeepman = false,
     .jungle_level_groups = false,
     .jeepman_with_materials = false,
     .last_level_button_at_start = true,
     .logs_next = false,
     .has_episode2_button = false,
     .has_timerstop = false,
     .settings_panel_first = false,
     .clock_fields = ClockFields::over_before_display,
     .pause = PauseStyle::closes_fail_panel_first,
     .resume = ResumeStyle::keeps_fail_panel},
    {.number = ModeNumber::mountain,
     .current_level_key = keys::current_level4,
     .unlock_key = keys::mode_four_level_open,
     .own_scene = scenes::mountain_scene,
     .selection_routine = "mountainDelay",
     .next_mode_scene = scenes::episode2,
     .next_mode_unlocks_episode2 = false,
     .switches_control_type = false,
     .tutorial_shows_jeepman = false,
     .jungle_level_groups = false,
     .jeepman_with_materials = false,
     .last_level_button_at_start = false,
     .logs_next = true,
     .has_episode2_button = false,
     .has_timerstop = true,
     .settings_panel_first = true,
     .clock_fields = ClockFields::display_first,
     .pause = PauseStyle::panel_first,
     .resume = ResumeStyle::standard},
}};

/// The row of mode `number`.
constexpr const MissionMode& mission_mode(ModeNumber number) {
    return mission_modes[static_cast<size_t>(number) - 1];
}

/// The row of a stored "mode" value; nullptr for 0 (none chosen yet) or any other number.
constexpr const MissionMode* find_mission_mode(int stored) {
    for (const MissionMode& mode : mission_modes)
        if (static_cast<int>(mode.number) == stored) return &mode;
    return nullptr;
}

/// The four mission scenes in mode order.
constexpr std::array<std::string_view, mission_modes.size()> mission_scenes() {
    std::array<std::string_view, mission_modes.size()> out{};
    for (size_t k = 0; k < mission_modes.size(); ++k) out[k] = mission_modes[k].own_scene;
    return out;
}

static_assert(
    [] {
        for (size_t k = 0; k < mission_modes.size(); ++k)
            if (static_cast<size_t>(mission_modes[k].number) != k + 1) return false;
        return true;
    }(),
    "the rows stand in number order, so mission_mode can index them");

} // namespace progress
