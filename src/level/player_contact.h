#pragma once
#include <tuple>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/reflect/type_info.h"
#include "progress/mission_modes.h"

namespace level {

/// What a mission vehicle touches that decides the level: water arms the failure, the goal
/// trigger completes it. It only sets its mode's outcome flags; the controller does the rest.
/// playerscritp, Playermode2script, DesertPlayer_Script and MountainPlayer_Script are this over
/// their mode.
template <progress::ModeNumber N> class PlayerContact : public engine::Component {
  public:
    /// Fireworks at the goal.
    engine::Ref<engine::AudioSource> fireworkssound;
    /// Applause at the goal.
    engine::Ref<engine::AudioSource> clappingsound;
    /// The level's music.
    engine::Ref<engine::AudioSource> BGMusic;

    /// "Water" arms the failure; "Complete" celebrates, freezes the vehicle and sets the goal flags.
    void on_trigger_enter(engine::GameObject& other) override;
    /// Solid "Water" arms the failure; a solid goal does nothing.
    void on_collision_enter(const engine::Collision& collision) override;
    /// Silences the celebration and the music 3 s after the goal.
    engine::Routine AudioStop();

    /// Scene fields.
    static constexpr auto fields() {
        return std::tuple{engine::field("fireworkssound", &PlayerContact::fireworkssound),
                          engine::field("clappingsound", &PlayerContact::clappingsound),
                          engine::field("BGMusic", &PlayerContact::BGMusic)};
    }
    /// Routines started by name.
    static constexpr auto methods() { return std::tuple{engine::method("AudioStop", &PlayerContact::AudioStop)}; }

  private:
    /// Arms the mode's failure.
    void touched_water();
};

/// Jungle vehicles.
using playerscritp = PlayerContact<progress::ModeNumber::jungle>;
/// Snow vehicles.
using Playermode2script = PlayerContact<progress::ModeNumber::snow>;
/// Desert vehicles.
using DesertPlayer_Script = PlayerContact<progress::ModeNumber::desert>;
/// Mountain vehicles.
using MountainPlayer_Script = PlayerContact<progress::ModeNumber::mountain>;

} // namespace level
