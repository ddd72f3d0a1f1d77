#pragma once
#include <string>
#include <string_view>

/// The names under which the game keeps its progress in the store. The texts are part of every
/// player's save, so they never change once shipped, odd spellings included.
namespace progress::keys {

/// Master volume from the volume slider, a float from 0 to 1; the listener volume follows it.
inline constexpr std::string_view sound_value = "soundvalue";
/// The main menu's sound switch: 1 = sound off, 0 = sound on.
inline constexpr std::string_view music = "music";
/// On-screen driving controls: 0 = left/right buttons, 2 = steering wheel.
inline constexpr std::string_view control_type = "ControllType";
/// The player's cash.
inline constexpr std::string_view total_cash = "Total_Cash";
/// Mission mode picked on the mode screen: 1 jungle, 2 snow, 3 desert, 4 mountain; 0 none yet.
inline constexpr std::string_view mode = "mode";
/// The level being played in mode one, 0-based.
inline constexpr std::string_view current_level = "CurrentLevel";
/// The level being played in mode two.
inline constexpr std::string_view current_level2 = "CurrentLevel2";
/// The level being played in mode three.
inline constexpr std::string_view current_level3 = "CurrentLevel3";
/// The level being played in mode four.
inline constexpr std::string_view current_level4 = "CurrentLevel4";
/// Highest unlocked level of mode one, 0-based.
inline constexpr std::string_view mode_one_level_open = "ModeOnelevelOpen";
/// Highest unlocked level of mode two, 0-based.
inline constexpr std::string_view mode_two_level_open = "ModeTwolevelOpen";
/// Highest unlocked level of mode three, 0-based.
inline constexpr std::string_view mode_three_level_open = "ModeThreelevelOpen";
/// Highest unlocked level of mode four, 0-based.
inline constexpr std::string_view mode_four_level_open = "ModeFourlevelOpen";
/// Episode two unlocked (1) or not (0).
inline constexpr std::string_view episode2_unlock = "Episode2Unlock";
/// Tutorial overlay already shown (1) or not (0); one flag for all four modes.
inline constexpr std::string_view tutorial = "tut";
/// Index of the vehicle chosen in the garage shop; indexes every per-vehicle list.
inline constexpr std::string_view vehicle = "vehicle";

} // namespace progress::keys

namespace progress {

/// The int key that records whether shop item `index` (a vehicle) was bought: "gun0", "gun3", "gun12".
/// A negative index is a bug in the caller and throws engine::EngineError.
std::string gun_key(int index);

} // namespace progress
