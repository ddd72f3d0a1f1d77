/*
 * Slows a vehicle whose wheels stand in water and throws splashes from them. The physics step
 * measures each wheel's depth against a cached list of water bodies, stores depth and water per
 * wheel, and takes horizontal speed off the body. The frame update reads those stored values and
 * turns them into whole puffs for the spray component.
 */
#include "vehicle/water_wading.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component_cast.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "vehicle/vehicle_controller.h"
#include "vehicle/water_body.h"
#include "vehicle/water_drag.h"
#include "vehicle/wheel_spray.h"

namespace vehicle {

namespace {
// Spray grows with depth up to this and with speed up to the second; below the third a wheel
// creeping through water only ripples it.
constexpr float splash_depth_full = 0.3f;
constexpr float splash_full_kmh = 35.0f;
constexpr float splash_from_kmh = 3.0f;
// Water thinner than this is wet ground, not a splash.
constexpr float splash_from_depth = 0.03f;
} // namespace

void WaterWading::start() {
    controller_ = engine::Ref<VehicleController>(game_object().require_component<VehicleController>());
    body_ = engine::Ref<engine::Rigidbody>(game_object().get_component<engine::Rigidbody>());
    spray_ = engine::Ref<engine::Component>(game_object().get_component<WheelSpray>());
}

const std::vector<engine::Ref<WaterBody>>& WaterWading::waters() {
    // The stored version starts at UINT64_MAX, so the first call scans; later calls walk the
    // components again only after the live set changed.
    if (waters_version_ != world().live_version()) {
        waters_version_ = world().live_version();
        waters_.clear();
        for (engine::Component* c : world().components())
            if (c && c->is_live())
                if (auto* w = engine::component_as<WaterBody>(c)) waters_.emplace_back(w);
    }
    return waters_;
}

void WaterWading::fixed_update() {
    const VehicleController& car = *controller_;
    const engine::VehicleState& state = car.state();
    const size_t wheels = state.wheel_positions.size();
    // Zeroed before the early returns below, so a step that finds no water leaves no depth from
    // the step before.
    wheel_depth_.assign(wheels, 0.0f);
    wheel_water_.assign(wheels, {});
    depth_ = 0.0f;
    drag_ = 0.0f;
    if (wheels == 0) return;
    const auto& bodies = waters();
    if (bodies.empty()) return;
    const glm::vec3 down = -car.transform().up() * car.wheel_radius;
    for (size_t w = 0; w < wheels; ++w) {
        const glm::vec3 contact = state.wheel_positions[w] + down;
        for (const engine::Ref<WaterBody>& body : bodies) {
            const WaterBody* water = body.get();
            if (!water || !water->is_live()) continue;
            const float d = water->depth_at(contact);
            // Where waters overlap the deepest wins, and since the comparison is strict, a dry
            // wheel keeps an empty water handle.
            if (d > wheel_depth_[w]) {
                wheel_depth_[w] = d;
                wheel_water_[w] = body;
            }
        }
        depth_ = std::max(depth_, wheel_depth_[w]);
        // This averages over the wheels: one of four standing 0.9 m deep adds 2.6 / 4 = 0.65 per
        // second.
        drag_ += water_drag(wheel_depth_[w]) / static_cast<float>(wheels);
    }
    engine::Rigidbody* rb = body_.get();
    if (drag_ <= 0.0f || !rb || rb->is_kinematic) return;
    // The water takes speed over the ground away; falling and climbing stay the physics' own.
    const float keep = std::exp(-drag_ * static_cast<float>(world().time().fixed_delta_time()));
    // The exponential makes the loss independent of step length: at a drag of 2.6, a 0.02 s step
    // keeps exp(-0.052), about 95% of the speed.
    rb->set_velocity({rb->velocity.x * keep, rb->velocity.y, rb->velocity.z * keep});
}

void WaterWading::update() {
    // The cast holds because start() fills this handle only from a WheelSpray lookup.
    auto* spray = static_cast<WheelSpray*>(spray_.get());
    const float dt = static_cast<float>(world().time().delta_time());
    owed_.resize(wheel_depth_.size(), 0.0f);
    if (!spray || dt <= 0.0f) return;
    const VehicleController& car = *controller_;
    const engine::VehicleState& state = car.state();
    const float speed = std::abs(car.speed_kmh());
    const float pace = speed < splash_from_kmh ? 0.0f : std::min(speed / splash_full_kmh, 1.0f);
    for (size_t w = 0; w < wheel_depth_.size() && w < state.wheel_positions.size(); ++w) {
        const WaterBody* water = wheel_water_[w].get();
        const float d = wheel_depth_[w];
        if (!water || d < splash_from_depth || pace <= 0.0f) {
            owed_[w] = 0.0f;
            continue;
        }
        // Fractions add up across frames: 0.15 m deep at 17.5 km/h gives 45 * 0.5 * 0.5 = 11.25
        // puffs a second, so at 60 frames a second a puff leaves about every sixth frame.
        owed_[w] += splash_rate * std::min(d / splash_depth_full, 1.0f) * pace * dt;
        // Thrown where the wheel cuts the surface.
        glm::vec3 at = state.wheel_positions[w];
        at.y = water->transform().position().y;
        for (; owed_[w] >= 1.0f; owed_[w] -= 1.0f) spray->splash(at, water->spray.get());
    }
}

// With the wheel lists emptied, update() has no wheel to splash from until another physics step
// has measured the water.
void WaterWading::on_disable() {
    std::fill(owed_.begin(), owed_.end(), 0.0f);
    wheel_water_.clear();
    wheel_depth_.clear();
    depth_ = drag_ = 0.0f;
}

} // namespace vehicle
