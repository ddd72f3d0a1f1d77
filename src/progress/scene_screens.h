#pragma once
#include <array>
#include <string_view>

#include "progress/scene_names.h"

namespace progress::scenes {

/// A scene of the game and the component type its screen cannot run without.
struct ScreenComponent {
    /// The scene, as the build list names it.
    std::string_view scene;
    /// The registered type name of the component that runs its screen.
    std::string_view component;
};

/// What each scene's screen needs: a scene file without it loads, and shows a screen that does
/// nothing (a file of `{}` is a valid scene). The content check holds every scene of the build
/// list against this table. Named by text, not type, so this module sees none of the game's.
inline constexpr std::array<ScreenComponent, 14> screen_components{{
    {splash, "splashcontroller"},
    {main_menu, "Main_Controller"},
    {gun_selection, "Gun_Selection"},
    {mode_selection, "MainMode"},
    {episode_selection, "MainMode"},
    {episode1, "Mode_Controller"},
    {episode2, "Mode_Controller"},
    {level_selection, "level_Controller"},
    {jungle_mode, "Controller_Script"},
    {snow_mode, "ModeTwo_Scripts"},
    {desert_scene, "DesertMode_Script"},
    {mountain_scene, "MountainMode_Script"},
    {free_mode, "FreeMode"},
    {garage, "VehicleSelector"},
}};

} // namespace progress::scenes
