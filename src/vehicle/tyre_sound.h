#pragma once
#include <string_view>

namespace vehicle {

/// Which of the vehicle's tyre loops a loose ground plays: each ground sounds its own way under
/// rolling tyres.
enum class TyreSound {
    /// Stones and grit crunching: tracks, scree, earth, and any ground that names no other.
    gravel,
    /// A dry, squeaky crunch of packed snow.
    snow,
    /// A soft hiss of sand pushed aside.
    sand,
    /// A wet slop of mud.
    mud,
};

/// How many tyre sounds there are.
inline constexpr int tyre_sound_count = 4;

/// The tyre sound a ground's `sound` name asks for ("gravel", "snow", "sand", "mud"); any other
/// name, the empty one included, is gravel, the sound of loose ground in general.
TyreSound tyre_sound_named(std::string_view name);

} // namespace vehicle
