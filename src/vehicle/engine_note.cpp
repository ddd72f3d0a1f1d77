#include "vehicle/engine_note.h"

#include <algorithm>
#include <cmath>

namespace vehicle {

namespace {
// Engine speed at standstill in gear (idle: the converter slips), and where each change up leaves it.
constexpr float first_gear_floor = 0.0f;
constexpr float shifted_floor = 0.38f;
// What a full throttle revs to against the torque converter, and with nothing to push on.
constexpr float stall_revs = 0.35f;
constexpr float free_revs = 0.92f;
// Sideways speed a tyre shrugs off before it counts as a slide, and the speed of a full slide.
constexpr float slide_from = 1.5f;
constexpr float full_slide = 4.5f;
// Below this the wheels held at throttle are taken to spin in place.
constexpr float stuck_kmh = 3.0f;

// Share of the top speed the road speed is, 0 to 1.
float speed_share(float speed_kmh, float top_speed_kmh) {
    // A speed of NaN (a body the physics lost, until the recovery puts it back) is heard as
    // standstill; carried on, it would pick a gear from NaN.
    const float speed = std::isfinite(speed_kmh) ? std::abs(speed_kmh) : 0.0f;
    return std::clamp(speed / std::max(top_speed_kmh, 1.0f), 0.0f, 1.0f);
}

// How far through the gears that is: the whole part is the gear (0 first), the rest how far up it.
// Each gear covers an equal share of the speed range; the last one runs up to the limiter.
float through_gears(float v) { return std::min(v * note_gears, note_gears - 1e-4f); }
} // namespace

int engine_gear(float speed_kmh, float top_speed_kmh) {
    return 1 + static_cast<int>(through_gears(speed_share(speed_kmh, top_speed_kmh)));
}

float engine_speed(float speed_kmh, float top_speed_kmh, float throttle, int wheels_on_ground, float slip) {
    const float gas = std::clamp(std::abs(throttle), 0.0f, 1.0f);
    const float v = speed_share(speed_kmh, top_speed_kmh);
    const float through = through_gears(v);
    const int gear = static_cast<int>(through);
    const float in_gear = through - static_cast<float>(gear);
    const float floor = gear == 0 ? first_gear_floor : shifted_floor;
    const float geared = v >= 1.0f ? 1.0f : floor + (1.0f - floor) * in_gear;
    float revs = std::max(geared, gas * stall_revs);
    const float no_hold = wheels_on_ground == 0 ? 1.0f : std::clamp(slip, 0.0f, 1.0f);
    revs = std::max(revs, gas * free_revs * no_hold);
    return std::clamp(revs, 0.0f, 1.0f);
}

float tyre_slip(float skid, float side_speed, float throttle, float speed_kmh) {
    const float slide = std::clamp((std::abs(side_speed) - slide_from) / (full_slide - slide_from), 0.0f, 1.0f);
    float spin = 0.0f;
    if (throttle > 0.3f && std::abs(speed_kmh) < stuck_kmh)
        spin = throttle * (1.0f - std::abs(speed_kmh) / stuck_kmh);
    return std::clamp(std::max({skid, slide, spin}), 0.0f, 1.0f);
}

} // namespace vehicle
