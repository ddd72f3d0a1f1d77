/*
 * Runs a vehicle on the physics world's raycast vehicles, from registration to drawn wheels. Each
 * physics step reads the state back, gives every touching wheel the grip of its ground, then turns
 * the driver's or an override's input into controls. Each frame reads the state again and poses
 * the wheel meshes with the steering angle the last step left. Wheel order is shared throughout: 0
 * and 1 are the front pair, and even indices sit on the negative x side.
 */
#include "vehicle/vehicle_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/app/input.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "platform/driving_keys.h"
#include "vehicle/drive_model.h"
#include "vehicle/ground_surface.h"
#include "vehicle/on_screen_controls.h"
#include "vehicle/wheel_pose.h"

namespace vehicle {

engine::VehicleSetup VehicleController::setup() const {
    engine::VehicleSetup s;
    for (int k = 0; k < 4; ++k) {
        engine::WheelSetup w;
        const bool front = k < 2;
        w.front = front;
        w.connection = {k % 2 == 0 ? -half_track : half_track, mount_height, front ? front_axle : rear_axle};
        w.radius = wheel_radius;
        w.rest_length = suspension_rest;
        s.wheels.push_back(w);
    }
    s.suspension_stiffness = suspension_stiffness;
    s.damping_compression = damping_compression;
    s.damping_relaxation = damping_relaxation;
    s.max_travel = suspension_travel;
    s.friction_slip = friction_slip;
    s.roll_influence = roll_influence;
    return s;
}

// Without raycast vehicles the pointer stays null, and the step and frame updates do nothing. Each
// mesh's rotation and x are captured here, before late_update overwrites them, as the rest pose
// that wheel_pose builds on.
void VehicleController::on_enable() {
    vehicles_ = world().physics().raycast_vehicles();
    if (!vehicles_) return;
    id_ = vehicles_->add(game_object().require_component<engine::Rigidbody>(), setup());
    steer_now_ = 0.0f;
    wheel_grip_.clear();
    wheel_drag_.clear();
    wheel_rest_.clear();
    wheel_rest_x_.clear();
    for (const auto& wheel : wheel_meshes) {
        wheel_rest_.push_back(wheel->local_rotation);
        wheel_rest_x_.push_back(wheel->local_position.x);
    }
}

// Clearing the pointer stops later updates from using the removed id, and clearing the touch flags
// makes loose_ground_under answer null.
void VehicleController::on_disable() {
    if (vehicles_) vehicles_->remove(id_);
    vehicles_ = nullptr;
    state_ = {};
    for (WheelGround& w : wheels_) w.touching = false;
}

OnScreenControls* VehicleController::touch_controls() {
    if (OnScreenControls* p = pads_.get(); p && p->is_live()) return p;
    // Finding them walks the whole scene; a scene without them is asked again once a second.
    if (pads_search_in_-- > 0) return nullptr;
    // Counted in calls, not time: the next 60 calls return null and the one after them searches
    // again.
    pads_search_in_ = 60;
    pads_ = engine::Ref<OnScreenControls>(world().find_component<OnScreenControls>());
    return pads_.get();
}

// Sums keys, pad and touch, so opposite inputs cancel, and clamps only at the end: a key's 1 plus
// a stick's 0.5 steers 1. The brake takes the stronger source instead.
DriverInput VehicleController::player_input() {
    const engine::Input& in = world().input();
    using Keys = platform::DrivingKeys;
    DriverInput d;
    if (Keys::held(in, Keys::throttle)) d.throttle += 1.0f;
    if (Keys::held(in, Keys::reverse)) d.throttle -= 1.0f;
    if (Keys::held(in, Keys::right)) d.steer += 1.0f;
    if (Keys::held(in, Keys::left)) d.steer -= 1.0f;
    if (in.get_key(engine::Key::space)) d.brake = 1.0f;
    // A pad adds to the keys; a stick resting near the middle counts as centred.
    const float stick = in.gamepad_axis(engine::GamepadAxis::left_x);
    if (std::abs(stick) > 0.12f) d.steer += stick;
    d.throttle += in.gamepad_axis(engine::GamepadAxis::right_trigger);
    d.throttle -= in.gamepad_axis(engine::GamepadAxis::left_trigger);
    if (const OnScreenControls* pads = touch_controls()) {
        const DriverInput touch = pads->input();
        d.throttle += touch.throttle;
        d.steer += touch.steer;
        d.brake = std::max(d.brake, touch.brake);
    }
    d.throttle = std::clamp(d.throttle, -1.0f, 1.0f);
    d.steer = std::clamp(d.steer, -1.0f, 1.0f);
    return d;
}

const GroundSurface* VehicleController::loose_ground_under(size_t wheel) const {
    if (wheel >= wheels_.size() || !wheels_[wheel].touching) return nullptr;
    const GroundSurface* s = wheels_[wheel].surface.last();
    return s && s->enabled() && s->loose ? s : nullptr;
}

// Needs a freshly read state_. A wheel in the air, or a state lacking contact points or normals,
// sends no new grip.
void VehicleController::feel_ground() {
    const size_t wheels = state_.wheel_ground.size();
    wheel_grip_.items().resize(wheels, 1.0f);
    wheel_drag_.items().resize(wheels, 0.0f);
    wheels_.resize(wheels);
    const bool contacts =
        state_.wheel_contact_points.size() >= wheels && state_.wheel_contact_normals.size() >= wheels;
    for (size_t w = 0; w < wheels; ++w) {
        WheelGround& under = wheels_[w];
        const engine::GameObject* ground = state_.wheel_ground[w].get();
        under.touching = ground != nullptr;
        under.spray = ground ? 1.0f : 0.0f;
        under.marks = under.spray;
        const GroundSurface* s = under.surface.find(ground);
        if (!ground || !contacts) continue;
        // Ground without an enabled surface sends the default grip, which replaces what the
        // previous ground gave the wheel.
        GroundFeel f{{}, 1.0f, 1.0f};
        if (s && s->enabled()) f = s->feel_at(state_.wheel_contact_points[w], state_.wheel_contact_normals[w]);
        under.spray = f.spray;
        under.marks = f.marks;
        wheel_grip_.items()[w] = f.grip.grip;
        wheel_drag_.items()[w] = f.grip.rolling_resistance;
        vehicles_->set_wheel_grip(id_, w, f.grip);
    }
}

void VehicleController::fixed_update() {
    if (!vehicles_) return;
    vehicles_->read_state(id_, state_);
    feel_ground();
    // A negative override_until sets no time limit; the tiny tolerance lets rounding in the clock
    // not cost an extra step.
    if (overridden && override_until >= 0.0 && world().time().time() + 1e-9 >= override_until) {
        overridden = false;
        override_until = -1.0;
    }
    DriverInput d = overridden ? override_input : player_input();
    const float dt = static_cast<float>(world().time().fixed_delta_time());
    const float step = steer_speed * dt;
    // Steering moves at most one step towards the input: at a speed of 2 and 0.02 s, 0.04 a step,
    // so centre to full takes 25. steer_speed must not be negative, or the clamp's bounds cross.
    steer_now_ += std::clamp(d.steer - steer_now_, -step, step);
    last_input_ = d;
    d.steer = steer_now_;
    const engine::VehicleControls controls = drive_controls(d, state_.speed_kmh, handling, all_wheel_drive);
    steer_radians_ = controls.steer;
    vehicles_->set_controls(id_, controls);
}

void VehicleController::late_update() {
    // A mesh list resized since on_enable has no matching rest poses, so the wheels are left as
    // they are.
    if (!vehicles_ || wheel_rest_.size() != static_cast<size_t>(wheel_meshes.size())) return;
    vehicles_->read_state(id_, now_);
    const engine::VehicleState& now = now_;
    if (now.wheel_positions.size() < wheel_rest_.size()) return;
    const float metres = now.speed_kmh / 3.6f * static_cast<float>(world().time().delta_time());
    // Distance over radius gives the angle: 36 km/h for 0.02 s is 0.2 m, or 0.5 radians on a 0.4 m
    // wheel. The remainder by a full turn keeps the angle small, and so precise, on long drives.
    roll_radians_ = std::fmod(roll_radians_ + metres / wheel_radius, 6.2831853f);
    for (int k = 0; k < wheel_meshes.size(); ++k) {
        const auto w = static_cast<size_t>(k);
        const WheelPose pose = wheel_pose(transform().inverse_transform_point(now.wheel_positions[w]),
                                          wheel_rest_x_[w], wheel_rest_[w], k < 2, steer_radians_, roll_radians_);
        engine::Transform& wheel = *wheel_meshes[k];
        wheel.local_position = pose.position;
        wheel.local_rotation = pose.rotation;
    }
}

} // namespace vehicle
