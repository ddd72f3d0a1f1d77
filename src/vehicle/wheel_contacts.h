#pragma once
#include <vector>

#include <glm/glm.hpp>

namespace engine {
class Rigidbody;
}

namespace vehicle {

class GroundSurface;
class VehicleController;

/// One wheel as the vehicle's sound and spray take it.
struct WheelContact {
    /// Whether the wheel stands on something.
    bool grounded = false;
    /// The loose ground under it, or nullptr (air or hard ground).
    const GroundSurface* loose = nullptr;
    /// Share of that ground's spray it throws where it touches (none on ice or the road).
    float spray = 0.0f;
    /// Share of that ground's tracks it leaves where it touches (none on ice or the road).
    float marks = 0.0f;
    /// How much it slips, 0 to 1 (tyre_slip).
    float slip = 0.0f;
    /// Where the tyre meets the ground, in world space.
    glm::vec3 contact{0.0f};
};

/// The wheels of the vehicle `controller` drives, as of its last physics step, into `wheels`
/// (reused, so a frame allocates nothing); their ground is what the controller found in that step. The body's sideways speed comes from `body`, its
/// rigid body; without one nothing slides.
void wheel_contacts(const VehicleController& controller, const engine::Rigidbody* body,
                    std::vector<WheelContact>& wheels);

} // namespace vehicle
