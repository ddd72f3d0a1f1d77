#pragma once
#include <string_view>

#include "progress/keys.h"
#include "progress/scene_names.h"

/// What sets the four mission modes apart. The controllers and the vehicles' contact components
/// are written once over these; each mode keeps its own keys, scenes, flags and quirks here.
namespace level {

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

/// Jungle, mode 1: "junglemode".
struct JungleMode {
    /// The mode's number on the mode screen.
    static constexpr int number = 1;
    /// The level being played.
    static constexpr std::string_view current_level_key = progress::keys::current_level;
    /// The highest unlocked level.
    static constexpr std::string_view unlock_key = progress::keys::mode_one_level_open;
    /// The mode's own scene, reloaded by next and replay.
    static constexpr std::string_view own_scene = progress::scenes::jungle_mode;
    /// Where the button after the last level leads.
    static constexpr std::string_view next_mode_scene = progress::scenes::episode1;
    /// Whether that button unlocks the second episode first.
    static constexpr bool next_mode_unlocks_episode2 = false;
    /// Only the jungle scene hands "ControllType" to the on-screen controls.
    static constexpr bool switches_control_type = true;
    /// The tutorial brings JeepMan along.
    static constexpr bool tutorial_shows_jeepman = true;
    /// The per-level groups g1 to g5 and JeepMan (see Controller_Script).
    static constexpr bool jungle_level_groups = true;
    /// JeepMan comes with the materials of levels 1, 2, 4, 5, 7 and 8.
    static constexpr bool jeepman_with_materials = false;
    /// The next button of level 9 is swapped already at start-up.
    static constexpr bool last_level_button_at_start = false;
    /// nextbtn writes its two device-log lines.
    static constexpr bool logs_next = true;
    /// Offers NextbuttonEP2.
    static constexpr bool has_episode2_button = true;
    /// Keeps the Timerstop flag.
    static constexpr bool has_timerstop = false;
    /// Pause behaviour.
    static constexpr PauseStyle pause = PauseStyle::standard;
    /// Resume behaviour.
    static constexpr ResumeStyle resume = ResumeStyle::standard;
};

/// Snow, mode 2: "SnowMode".
struct SnowMode {
    /// The mode's number on the mode screen.
    static constexpr int number = 2;
    /// The level being played.
    static constexpr std::string_view current_level_key = progress::keys::current_level2;
    /// The highest unlocked level.
    static constexpr std::string_view unlock_key = progress::keys::mode_two_level_open;
    /// The mode's own scene.
    static constexpr std::string_view own_scene = progress::scenes::snow_mode;
    /// Where the button after the last level leads.
    static constexpr std::string_view next_mode_scene = progress::scenes::episode_selection;
    /// Finishing the snow mode opens the second episode.
    static constexpr bool next_mode_unlocks_episode2 = true;
    /// Keeps the control type the scene stores.
    static constexpr bool switches_control_type = false;
    /// The tutorial brings JeepMan along.
    static constexpr bool tutorial_shows_jeepman = true;
    /// Only g1, on levels 7 and 8.
    static constexpr bool jungle_level_groups = false;
    /// JeepMan comes with the materials of levels 1, 2, 4, 5, 7 and 8.
    static constexpr bool jeepman_with_materials = true;
    /// The next button of level 9 is swapped at completion only.
    static constexpr bool last_level_button_at_start = false;
    /// nextbtn writes its two device-log lines.
    static constexpr bool logs_next = true;
    /// No NextbuttonEP2.
    static constexpr bool has_episode2_button = false;
    /// No Timerstop flag.
    static constexpr bool has_timerstop = false;
    /// Pause behaviour.
    static constexpr PauseStyle pause = PauseStyle::standard;
    /// Resume behaviour.
    static constexpr ResumeStyle resume = ResumeStyle::standard;
};

/// Desert, mode 3: "DesertScene".
struct DesertMode {
    /// The mode's number on the mode screen.
    static constexpr int number = 3;
    /// The level being played.
    static constexpr std::string_view current_level_key = progress::keys::current_level3;
    /// The highest unlocked level.
    static constexpr std::string_view unlock_key = progress::keys::mode_three_level_open;
    /// The mode's own scene.
    static constexpr std::string_view own_scene = progress::scenes::desert_scene;
    /// Where the button after the last level leads.
    static constexpr std::string_view next_mode_scene = progress::scenes::main_menu;
    /// Unlocks nothing.
    static constexpr bool next_mode_unlocks_episode2 = false;
    /// Keeps the control type the scene stores.
    static constexpr bool switches_control_type = false;
    /// The desert has no JeepMan.
    static constexpr bool tutorial_shows_jeepman = false;
    /// No per-level groups.
    static constexpr bool jungle_level_groups = false;
    /// No JeepMan.
    static constexpr bool jeepman_with_materials = false;
    /// Level 9 starts with the next button already swapped for the next-mode button.
    static constexpr bool last_level_button_at_start = true;
    /// nextbtn writes no device-log line.
    static constexpr bool logs_next = false;
    /// No NextbuttonEP2.
    static constexpr bool has_episode2_button = false;
    /// No Timerstop flag.
    static constexpr bool has_timerstop = false;
    /// Pause behaviour.
    static constexpr PauseStyle pause = PauseStyle::closes_fail_panel_first;
    /// Resume behaviour.
    static constexpr ResumeStyle resume = ResumeStyle::keeps_fail_panel;
};

/// Mountain, mode 4: "MountainScene".
struct MountainMode {
    /// The mode's number on the mode screen.
    static constexpr int number = 4;
    /// The level being played.
    static constexpr std::string_view current_level_key = progress::keys::current_level4;
    /// The highest unlocked level.
    static constexpr std::string_view unlock_key = progress::keys::mode_four_level_open;
    /// The mode's own scene.
    static constexpr std::string_view own_scene = progress::scenes::mountain_scene;
    /// Where the button after the last level leads.
    static constexpr std::string_view next_mode_scene = progress::scenes::episode2;
    /// Unlocks nothing.
    static constexpr bool next_mode_unlocks_episode2 = false;
    /// Keeps the control type the scene stores.
    static constexpr bool switches_control_type = false;
    /// The mountain has no JeepMan.
    static constexpr bool tutorial_shows_jeepman = false;
    /// No per-level groups.
    static constexpr bool jungle_level_groups = false;
    /// No JeepMan.
    static constexpr bool jeepman_with_materials = false;
    /// The next button of level 9 is swapped at completion only.
    static constexpr bool last_level_button_at_start = false;
    /// nextbtn writes its two device-log lines.
    static constexpr bool logs_next = true;
    /// No NextbuttonEP2.
    static constexpr bool has_episode2_button = false;
    /// Keeps the Timerstop flag that its countdown reads.
    static constexpr bool has_timerstop = true;
    /// Pause behaviour.
    static constexpr PauseStyle pause = PauseStyle::panel_first;
    /// Resume behaviour.
    static constexpr ResumeStyle resume = ResumeStyle::standard;
};

} // namespace level
