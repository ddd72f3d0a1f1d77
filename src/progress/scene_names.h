#pragma once
#include <string_view>

/// The names of the game's scenes, as the build list and the scene files carry them. Code that
/// loads a scene uses these, and lists the ones it loads in its type's scene_loads() table so
/// the content check can hold them against the build list.
namespace progress::scenes {

/// The start-up scene, first of the build list.
inline constexpr std::string_view splash = "Splash";
/// The main menu.
inline constexpr std::string_view main_menu = "MainMenu";
/// The vehicle shop.
inline constexpr std::string_view gun_selection = "Gun Selection";
/// The mode screen.
inline constexpr std::string_view mode_selection = "ModeSelection";
/// The episode screen.
inline constexpr std::string_view episode_selection = "EpisodeSelection";
/// The first episode's mode buttons.
inline constexpr std::string_view episode1 = "Episode1";
/// The second episode's mode buttons.
inline constexpr std::string_view episode2 = "Episode2";
/// Level selection of the mode in "mode".
inline constexpr std::string_view level_selection = "levelselection";
/// Mission mode 1, jungle.
inline constexpr std::string_view jungle_mode = "junglemode";
/// Mission mode 2, snow.
inline constexpr std::string_view snow_mode = "SnowMode";
/// Mission mode 3, desert.
inline constexpr std::string_view desert_scene = "DesertScene";
/// Mission mode 4, mountain.
inline constexpr std::string_view mountain_scene = "MountainScene";
/// Free drive.
inline constexpr std::string_view free_mode = "FreeMode";
/// The garage.
inline constexpr std::string_view garage = "garage";

} // namespace progress::scenes
