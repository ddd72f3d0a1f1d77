/*
 * Fetches the audio source once in start(), then lets the shared key toggle flip that component's
 * enabled state each frame.
 */
#include "presentation/enable_sound.h"

#include "engine/core/game_object.h"
#include "presentation/key_toggle.h"

namespace presentation {

void EnableSound::start() {
    pSound = engine::Ref<engine::AudioSource>(game_object().require_component<engine::AudioSource>());
}

void EnableSound::update() { toggle_on_p_release(world(), *pSound); }

} // namespace presentation
