#pragma once

namespace engine {
class Registry;
}

namespace menus {

/// Makes the menu components known to scene data under the game's names.
void register_types(engine::Registry& registry);

} // namespace menus
