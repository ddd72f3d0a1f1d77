#include "vehicle/drive_model.h"

#include <algorithm>
#include <cmath>

namespace vehicle {

namespace {
constexpr float pi = 3.14159265358979f;
// A rolling vehicle with no throttle slows down as if in gear rather than coasting for ever.
constexpr float engine_braking = 0.15f;
} // namespace

engine::VehicleControls drive_controls(const DriverInput& in, float speed_kmh, const Handling& h,
                                       bool all_wheel_drive) {
    // The speed of a body the physics lost reads NaN until the recovery puts it back; controls
    // worked out from it would be NaN too and lose the body again in the next step.
    if (!std::isfinite(speed_kmh)) speed_kmh = 0.0f;
    engine::VehicleControls c;
    c.all_wheel_drive = all_wheel_drive;
    const float throttle = std::clamp(in.throttle, -1.0f, 1.0f);
    const float brake = std::clamp(in.brake, 0.0f, 1.0f);
    if (throttle > 0.0f) {
        if (speed_kmh < -1.0f) {
            c.brake = h.brake_force * throttle; // rolling backwards: stop first
        } else {
            const float r = std::clamp(speed_kmh / h.top_speed_kmh, 0.0f, 1.0f);
            c.engine_force = h.engine_force * throttle * (1.0f - r * r);
        }
    } else if (throttle < 0.0f) {
        if (speed_kmh > 1.0f) {
            c.brake = h.brake_force * -throttle;
        } else {
            const float r = std::clamp(-speed_kmh / h.reverse_speed_kmh, 0.0f, 1.0f);
            c.engine_force = h.engine_force * h.reverse_ratio * throttle * (1.0f - r * r);
        }
    } else if (std::abs(speed_kmh) > 0.5f) {
        c.brake = h.brake_force * engine_braking;
    }
    c.brake = std::max(c.brake, h.brake_force * brake);
    if (brake > 0.0f) c.engine_force *= 1.0f - brake;
    const float r = std::clamp(std::abs(speed_kmh) / h.top_speed_kmh, 0.0f, 1.0f);
    const float narrowing = 1.0f + (h.steer_at_top_speed - 1.0f) * r;
    c.steer = std::clamp(in.steer, -1.0f, 1.0f) * h.max_steer_degrees * narrowing * pi / 180.0f;
    return c;
}

} // namespace vehicle
