/*
 * Gathers the controller's state and the body's sideways speed into one record per wheel, in the
 * controller's wheel order.
 */
#include "vehicle/wheel_contacts.h"

#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"
#include "vehicle/engine_note.h"
#include "vehicle/vehicle_controller.h"

namespace vehicle {

void wheel_contacts(const VehicleController& controller, const engine::Rigidbody* body,
                    std::vector<WheelContact>& wheels) {
    const engine::VehicleState& state = controller.state();
    const engine::Transform& frame = controller.transform();
    // Only the part of the velocity along the vehicle's right axis counts as sliding; it is shared
    // by all wheels.
    const float side_speed = body ? glm::dot(body->velocity, frame.right()) : 0.0f;
    const float throttle = controller.last_input().throttle;
    const glm::vec3 down = -frame.up() * controller.wheel_radius;
    wheels.resize(state.wheel_positions.size());
    for (size_t w = 0; w < wheels.size(); ++w) {
        WheelContact& c = wheels[w];
        // The caller's vector is reused, so without this reset a wheel now in the air would keep
        // its slip from the last call.
        c = WheelContact{};
        c.grounded = w < state.wheel_ground.size() && state.wheel_ground[w].get() != nullptr;
        c.loose = controller.loose_ground_under(w);
        c.spray = c.loose ? controller.spray_under(w) : 0.0f;
        c.marks = c.loose ? controller.marks_under(w) : 0.0f;
        c.contact = state.wheel_positions[w] + down;
        if (c.grounded) {
            // The slip list may be shorter than the wheel list; a wheel without an entry counts as
            // 0.
            const float skid = w < state.wheel_slip.size() ? state.wheel_slip[w] : 0.0f;
            c.slip = tyre_slip(skid, side_speed, throttle, state.speed_kmh);
        }
    }
}

} // namespace vehicle
