#pragma once
#include <tuple>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/reflect/type_info.h"

namespace presentation {

/// Lets the P key switch the sound source on its own object off and on again (a vehicle's engine).
class EnableSound : public engine::Component {
  public:
    /// The sound source on this object; taken when the scene starts, whatever the scene set.
    engine::Ref<engine::AudioSource> pSound;

    /// Takes the sound source on this object.
    void start() override;
    /// A release of P flips the sound source.
    void update() override;

    /// Scene fields.
    static constexpr auto fields() { return std::tuple{engine::field("pSound", &EnableSound::pSound)}; }
};

} // namespace presentation
