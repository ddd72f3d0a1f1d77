/*
 * Acts on the key-up event, not the held state, so one press flips the target once.
 */
#include "presentation/key_toggle.h"

#include "engine/app/input.h"
#include "engine/core/world.h"

namespace presentation {

void toggle_on_p_release(engine::World& world, engine::Component& target) {
    if (world.input().get_key_up(engine::Key::p)) target.set_enabled(!target.enabled());
}

} // namespace presentation
