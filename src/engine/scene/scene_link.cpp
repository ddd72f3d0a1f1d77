/*
 * Passes the component's scene name to the world's scene manager.
 */
#include "engine/scene/scene_link.h"

#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"

namespace engine {

void SceneLink::load() { world().scenes().load(scene); }

} // namespace engine
