#pragma once
#include <vector>

#include <glm/glm.hpp>

namespace vehicle {

class GroundSurface;
class VehicleController;

/// One wheel as the vehicle's sound and spray take it.
struct WheelContact {
    /// Whether the wheel stands on something.
    bool grounded = false;
    /// The loose ground under it, or nullptr (air or hard ground).
    const GroundSurface* loose = nullptr;
    /// How much it slips, 0 to 1 (tyre_slip).
    float slip = 0.0f;
    /// Where the tyre meets the ground, in world space.
    glm::vec3 contact{0.0f};
};

/// The wheels of the vehicle `controller` drives, as of its last physics step. The body's
/// sideways speed comes from its rigid body; none on the object reads as no slide.
std::vector<WheelContact> wheel_contacts(const VehicleController& controller);

} // namespace vehicle
