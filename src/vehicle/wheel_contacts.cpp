#include "vehicle/wheel_contacts.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"
#include "vehicle/engine_note.h"
#include "vehicle/ground_surface.h"
#include "vehicle/vehicle_controller.h"

namespace vehicle {

std::vector<WheelContact> wheel_contacts(const VehicleController& controller) {
    const engine::VehicleState state = controller.state();
    const engine::Transform& body = controller.transform();
    const auto* rb = controller.game_object().get_component<engine::Rigidbody>();
    const float side_speed = rb ? glm::dot(rb->velocity, body.right()) : 0.0f;
    const float throttle = controller.last_input().throttle;
    const glm::vec3 down = -body.up() * controller.wheel_radius;
    std::vector<WheelContact> wheels(state.wheel_positions.size());
    for (size_t w = 0; w < wheels.size(); ++w) {
        WheelContact& c = wheels[w];
        const engine::GameObject* ground = w < state.wheel_ground.size() ? state.wheel_ground[w].get() : nullptr;
        c.grounded = ground != nullptr;
        c.loose = loose_ground(ground);
        c.contact = state.wheel_positions[w] + down;
        if (c.grounded) {
            const float skid = w < state.wheel_slip.size() ? state.wheel_slip[w] : 0.0f;
            c.slip = tyre_slip(skid, side_speed, throttle, state.speed_kmh);
        }
    }
    return wheels;
}

} // namespace vehicle
