#pragma once

namespace vehicle {

/// What a driver asks of a vehicle this step, from whichever source drives it.
struct DriverInput {
    /// -1 full reverse (or brake while rolling forward) to 1 full throttle.
    float throttle = 0.0f;
    /// -1 full left to 1 full right.
    float steer = 0.0f;
    /// 0 off to 1 full brake.
    float brake = 0.0f;

    /// True when the driver asks for nothing.
    bool idle() const { return throttle == 0.0f && steer == 0.0f && brake == 0.0f; }
};

} // namespace vehicle
