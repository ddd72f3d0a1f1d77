/*
 * Compares names exactly, case included, so "Snow" falls through to the final return like an
 * unknown name.
 */
#include "vehicle/tyre_sound.h"

namespace vehicle {

TyreSound tyre_sound_named(std::string_view name) {
    if (name == "snow") return TyreSound::snow;
    if (name == "sand") return TyreSound::sand;
    if (name == "mud") return TyreSound::mud;
    return TyreSound::gravel;
}

} // namespace vehicle
