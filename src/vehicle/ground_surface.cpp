#include "vehicle/ground_surface.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/render/mesh_renderer.h"

namespace vehicle {

engine::WheelGrip GroundSurface::grip_at(glm::vec3 point, glm::vec3 normal) const {
    if (const VehicleRoute* r = road.get(); r && r->on_road(point)) return {road_grip, road_rolling_resistance};
    engine::WheelGrip g{grip, rolling_resistance};
    const auto* drawn = game_object().get_component<engine::MeshRenderer>();
    const engine::Material* look = drawn ? drawn->material.get() : nullptr;
    const float second = look ? engine::blend_weight(*look, point.y, 1.0f - std::abs(normal.y)) : 0.0f;
    if (second <= 0.0f) return g;
    const float second_grip_now = second_grip < 0.0f ? grip : second_grip;
    const float second_drag = second_rolling_resistance < 0.0f ? rolling_resistance : second_rolling_resistance;
    g.grip += (second_grip_now - grip) * second;
    g.rolling_resistance += (second_drag - rolling_resistance) * second;
    return g;
}

const GroundSurface* loose_ground(const engine::GameObject* ground) {
    if (!ground) return nullptr;
    const GroundSurface* s = ground->get_component<GroundSurface>();
    return s && s->enabled() && s->loose ? s : nullptr;
}

engine::WheelGrip ground_grip(const engine::GameObject* ground, glm::vec3 point, glm::vec3 normal) {
    const GroundSurface* s = ground ? ground->get_component<GroundSurface>() : nullptr;
    return s && s->enabled() ? s->grip_at(point, normal) : engine::WheelGrip{};
}

} // namespace vehicle
