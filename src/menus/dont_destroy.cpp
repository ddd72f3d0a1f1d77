/*
 * Registers the component's object on waking to survive scene loads.
 */
#include "menus/dont_destroy.h"

#include "engine/core/world.h"

namespace menus {

void DontDestroy::awake() { world().dont_destroy_on_load(game_object()); }

} // namespace menus
