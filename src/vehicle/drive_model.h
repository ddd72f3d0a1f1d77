#pragma once
#include "engine/physics/raycast_vehicle.h"
#include "vehicle/driver_input.h"

namespace vehicle {

/// The handling numbers of one vehicle, as its controller's scene fields give them.
struct Handling {
    /// Newtons at each driven wheel at standstill, full throttle.
    float engine_force = 1600.0f;
    /// Fraction of the engine force left in reverse.
    float reverse_ratio = 0.6f;
    /// Newtons of brake at each wheel, full brake.
    float brake_force = 60.0f;
    /// km/h where the engine gives no more force; above 0 (the pull is a share of it).
    float top_speed_kmh = 95.0f;
    /// Fastest reverse, km/h; above 0, for the same reason.
    float reverse_speed_kmh = 25.0f;
    /// Front wheel angle at standstill, degrees.
    float max_steer_degrees = 34.0f;
    /// Fraction of that angle left at top speed.
    float steer_at_top_speed = 0.3f;
};

/// Turns the driver's input into wheel forces and a steering angle at the current speed: strong
/// pull from standstill that fades to nothing at top speed, the throttle held backwards brakes
/// before it reverses, and steering narrows as the speed rises.
engine::VehicleControls drive_controls(const DriverInput& input, float speed_kmh, const Handling& handling,
                                       bool all_wheel_drive);

} // namespace vehicle
