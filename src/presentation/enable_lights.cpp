/*
 * Looks up the light once in start() and passes it to the shared key toggle each frame, so start()
 * must run first.
 */
#include "presentation/enable_lights.h"

#include "engine/core/game_object.h"
#include "presentation/key_toggle.h"

namespace presentation {

void EnableLights::start() {
    myLight = engine::Ref<engine::Light>(game_object().require_component<engine::Light>());
}

void EnableLights::update() { toggle_on_p_release(world(), *myLight); }

} // namespace presentation
