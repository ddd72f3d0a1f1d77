#pragma once

namespace engine {
/// The component types scene data may name.
class Registry;
} // namespace engine

namespace menus {

/// Makes the menu components known to scene data under the game's names.
void register_types(engine::Registry& registry);

/// Puts every class-wide value of the menus back as a fresh program run has it: the shared
/// splash controller and the day flag.
void reset_statics();

} // namespace menus
