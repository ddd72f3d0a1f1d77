#pragma once
#include <string>
#include <string_view>

/// The names under which the game keeps its progress in the store. The texts are part of every
/// player's save, so they never change once shipped, odd spellings included.
namespace progress::keys {

/// Sound effects volume, a float from 0 to 1.
inline constexpr std::string_view sound_value = "soundvalue";
/// Music on (1) or off (0).
inline constexpr std::string_view music = "music";
/// The chosen steering controls.
inline constexpr std::string_view control_type = "ControllType";
/// The player's cash.
inline constexpr std::string_view total_cash = "Total_Cash";
/// The game mode picked in the menu.
inline constexpr std::string_view mode = "mode";
/// The level being played in mode one.
inline constexpr std::string_view current_level = "CurrentLevel";
/// The level being played in mode two.
inline constexpr std::string_view current_level2 = "CurrentLevel2";
/// The level being played in mode three.
inline constexpr std::string_view current_level3 = "CurrentLevel3";
/// The level being played in mode four.
inline constexpr std::string_view current_level4 = "CurrentLevel4";
/// Highest level unlocked in mode one.
inline constexpr std::string_view mode_one_level_open = "ModeOnelevelOpen";
/// Highest level unlocked in mode two.
inline constexpr std::string_view mode_two_level_open = "ModeTwolevelOpen";
/// Highest level unlocked in mode three.
inline constexpr std::string_view mode_three_level_open = "ModeThreelevelOpen";
/// Highest level unlocked in mode four.
inline constexpr std::string_view mode_four_level_open = "ModeFourlevelOpen";
/// Episode two unlocked (1) or not (0).
inline constexpr std::string_view episode2_unlock = "Episode2Unlock";
/// Tutorial already shown (1) or not (0).
inline constexpr std::string_view tutorial = "tut";
/// The vehicle the player drives.
inline constexpr std::string_view vehicle = "vehicle";

} // namespace progress::keys

namespace progress {

/// The int key that records whether gun `index` is owned: "gun0", "gun3", "gun12".
/// A negative index is a bug in the caller and throws engine::EngineError.
std::string gun_key(int index);

} // namespace progress
