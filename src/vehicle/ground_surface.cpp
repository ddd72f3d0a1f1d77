/*
 * Works out how the ground feels at a contact point: road values win where the route covers it,
 * otherwise the surface's own values are mixed with a second set by the drawn material's blend
 * weight.
 */
#include "vehicle/ground_surface.h"

#include <cmath>

#include "engine/core/game_object.h"

namespace vehicle {

GroundFeel GroundSurface::feel_at(glm::vec3 point, glm::vec3 normal) const {
    if (const VehicleRoute* r = road.get(); r && r->on_road(point))
        return {{road_grip, road_rolling_resistance}, road_spray, road_marks};
    GroundFeel f{{grip, rolling_resistance}, 1.0f, 1.0f};
    const engine::MeshRenderer* drawn = drawn_.find(&game_object());
    const engine::Material* look = drawn ? drawn->material.get() : nullptr;
    // For a unit normal the last argument runs from 0 on level ground to 1 on a vertical face.
    const float second = look ? engine::blend_weight(*look, point.y, 1.0f - std::abs(normal.y)) : 0.0f;
    if (second <= 0.0f) return f;
    // A negative second value falls back to the first, so blending leaves it unchanged.
    const float second_grip_now = second_grip < 0.0f ? grip : second_grip;
    const float second_drag = second_rolling_resistance < 0.0f ? rolling_resistance : second_rolling_resistance;
    f.grip.grip += (second_grip_now - grip) * second;
    f.grip.rolling_resistance += (second_drag - rolling_resistance) * second;
    f.spray += (second_spray - 1.0f) * second;
    f.marks += (second_marks - 1.0f) * second;
    return f;
}

engine::WheelGrip ground_grip(const engine::GameObject* ground, glm::vec3 point, glm::vec3 normal) {
    const GroundSurface* s = ground ? ground->get_component<GroundSurface>() : nullptr;
    return s && s->enabled() ? s->grip_at(point, normal) : engine::WheelGrip{};
}

} // namespace vehicle
