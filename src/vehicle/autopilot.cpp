/*
 * Steers a vehicle along a line of route points by writing to its override input. Each fixed step
 * looks up the vehicle and route, gets an input from steer_along, and replaces it with a timed
 * reversing move when the vehicle will not budge. The caller of steer_along keeps the progress
 * index, which only advances along one route and restarts when the vehicle or route changes.
 */
#include "vehicle/autopilot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "vehicle/vehicle_controller.h"
#include "vehicle/vehicle_route.h"

namespace vehicle {

namespace {

constexpr float pi = 3.14159265358979f;

glm::vec2 flat(glm::vec3 v) { return {v.x, v.z}; }

// Degrees from `from` to `to` on the ground; positive turns right (+Z forward, +X right).
float turn_degrees(glm::vec2 from, glm::vec2 to) {
    // Cross product over dot product, so the angle is signed and spans -180 to 180: from (0, 1) to
    // (1, 0) gives atan2(1, 0), a right turn of 90.
    return std::atan2(from.y * to.x - from.x * to.y, from.x * to.x + from.y * to.y) * 180.0f / pi;
}

} // namespace

DriverInput Autopilot::steer_along(const VehicleRoute& route, glm::vec3 position, glm::vec3 forward,
                                   float speed_kmh, int& progress, float look_ahead, float per_speed,
                                   float full_lock_degrees) {
    DriverInput d;
    const auto& pts = route.points.items();
    if (pts.empty()) {
        d.brake = 1.0f;
        return d;
    }
    const glm::vec2 at = flat(position);
    const int n = static_cast<int>(pts.size());
    progress = std::clamp(progress, 0, n - 1);
    // Move on past every point that is behind us or close, never back.
    while (progress < n - 1) {
        const glm::vec2 a = flat(pts[progress]);
        const glm::vec2 b = flat(pts[progress + 1]);
        const glm::vec2 seg = b - a;
        const float len2 = glm::dot(seg, seg);
        // Two coincident points count as passed, which avoids a division by zero and a stall here.
        const float t = len2 > 0 ? glm::dot(at - a, seg) / len2 : 1.0f;
        if (t < 1.0f && glm::length(b - at) > 3.0f) break;
        ++progress;
    }
    // The point `reach` metres ahead along the line, from our projection on the current segment.
    const float reach = look_ahead + per_speed * std::abs(speed_kmh) / 3.6f;
    // Stays the target when the line ends before the reach is used up.
    glm::vec2 target = flat(pts[n - 1]);
    {
        glm::vec2 from = at;
        if (progress < n - 1) {
            const glm::vec2 a = flat(pts[progress]);
            const glm::vec2 seg = flat(pts[progress + 1]) - a;
            const float len2 = glm::dot(seg, seg);
            const float t = len2 > 0 ? std::clamp(glm::dot(at - a, seg) / len2, 0.0f, 1.0f) : 0.0f;
            from = a + seg * t;
        }
        // At 36 km/h, or 10 m/s, the default settings give 7 + 0.35 * 10 = 10.5 metres to spend
        // along the segments.
        float left = reach;
        for (int k = progress + 1; k < n; ++k) {
            const glm::vec2 next = flat(pts[k]);
            const float len = glm::length(next - from);
            if (len >= left) {
                target = from + (next - from) * (left / len);
                break;
            }
            left -= len;
            from = next;
        }
    }
    const glm::vec2 heading = glm::length(flat(forward)) > 1e-4f ? glm::normalize(flat(forward)) : glm::vec2(0, 1);
    const float error = turn_degrees(heading, target - at);
    d.steer = std::clamp(error / full_lock_degrees, -1.0f, 1.0f);

    // Slow for the sharpest bend within the next stretch of line, and for a big heading error.
    float bend = std::abs(error);
    for (int k = progress + 1; k + 1 < n && k <= progress + 3; ++k) {
        const glm::vec2 in = flat(pts[k]) - flat(pts[k - 1]);
        const glm::vec2 out = flat(pts[k + 1]) - flat(pts[k]);
        if (glm::length(in) > 0 && glm::length(out) > 0) bend = std::max(bend, std::abs(turn_degrees(in, out)));
    }
    // A 60 degree bend halves the cruise speed; from 78 degrees on, the 0.35 floor holds.
    const float wanted = route.cruise_kmh * std::clamp(1.0f - bend / 120.0f, 0.35f, 1.0f);
    const float gap = wanted - speed_kmh;
    d.throttle = std::clamp(gap / 8.0f, -1.0f, 1.0f);
    // At 15 km/h over the wanted speed this gives half brake, with the throttle already at -1.
    if (gap < -12.0f) d.brake = std::clamp(-gap / 30.0f, 0.0f, 1.0f);
    return d;
}

void Autopilot::fixed_update() {
    VehicleController* car = find_car_.get(world());
    VehicleRoute* route = find_route_.get(world());
    if (car != driven_.get() || route != route_.get()) {
        // The old vehicle is released even when no new one is found; otherwise its override would
        // stay set.
        if (VehicleController* old = driven_.get(); old && old != car) old->overridden = false;
        driven_ = engine::Ref<VehicleController>(car);
        route_ = engine::Ref<VehicleRoute>(route);
        progress_ = 0;
        stuck_for_ = backing_for_ = 0.0f;
    }
    if (!car) return;
    const engine::Transform& t = car->transform();
    const float dt = static_cast<float>(world().time().fixed_delta_time());
    DriverInput d;
    if (route) {
        d = steer_along(*route, t.position(), t.forward(), car->speed_kmh(), progress_, look_ahead,
                        look_ahead_per_speed, full_lock_degrees);
    } else {
        d.brake = 1.0f;
    }
    // Held against something: back off for a moment with the wheels turned the other way.
    if (backing_for_ > 0.0f) {
        backing_for_ -= dt;
        d = DriverInput{-1.0f, backing_steer_, 0.0f};
    } else if (d.throttle > 0.5f && std::abs(car->speed_kmh()) < 2.0f) {
        stuck_for_ += dt;
        if (stuck_for_ > 2.0f) {
            stuck_for_ = 0.0f;
            backing_for_ = 1.5f;
            // Opposite lock in reverse swings the nose towards the side it wanted; a steer of
            // exactly zero backs off at full right.
            backing_steer_ = d.steer > 0 ? -1.0f : 1.0f;
        }
    } else {
        stuck_for_ = 0.0f;
    }
    car->override_input = d;
    car->overridden = true;
}

void Autopilot::on_disable() {
    if (VehicleController* car = driven_.get()) car->overridden = false;
    // With both refs empty, the next step that finds a vehicle starts over with progress and
    // timers at zero.
    driven_.reset();
    route_.reset();
}

} // namespace vehicle
