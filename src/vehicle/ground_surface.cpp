#include "vehicle/ground_surface.h"

#include "engine/core/game_object.h"

namespace vehicle {

const GroundSurface* loose_ground(const engine::GameObject* ground) {
    if (!ground) return nullptr;
    const GroundSurface* s = ground->get_component<GroundSurface>();
    return s && s->enabled() && s->loose ? s : nullptr;
}

} // namespace vehicle
