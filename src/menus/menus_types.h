#pragma once

namespace engine {
/// The component types scene data may name.
class Registry;
} // namespace engine

namespace menus {

/// Makes the menu components known to scene data under the game's names.
void register_types(engine::Registry& registry);

} // namespace menus
