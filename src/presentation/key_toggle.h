#pragma once

namespace engine {
class Component;
class World;
} // namespace engine

namespace presentation {

/// Flips `target` on or off when the P key was released during this frame; holding P does nothing.
void toggle_on_p_release(engine::World& world, engine::Component& target);

} // namespace presentation
