#include "vehicle/vehicle_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "vehicle/drive_model.h"
#include "vehicle/on_screen_controls.h"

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

void VehicleController::on_enable() {
    vehicles_ = world().physics().raycast_vehicles();
    if (!vehicles_) return;
    id_ = vehicles_->add(game_object().require_component<engine::Rigidbody>(), setup());
    steer_now_ = 0.0f;
}

void VehicleController::on_disable() {
    if (vehicles_) vehicles_->remove(id_);
    vehicles_ = nullptr;
    state_ = {};
}

OnScreenControls* VehicleController::touch_controls() {
    if (OnScreenControls* p = pads_.get(); p && p->is_live()) return p;
    // Finding them walks the whole scene; a scene without them is asked again once a second.
    if (pads_search_in_-- > 0) return nullptr;
    pads_search_in_ = 60;
    pads_ = engine::Ref<OnScreenControls>(world().find_component<OnScreenControls>());
    return pads_.get();
}

DriverInput VehicleController::player_input() {
    const engine::Input& in = world().input();
    using engine::Key;
    DriverInput d;
    if (in.get_key(Key::up) || in.get_key(Key::w)) d.throttle += 1.0f;
    if (in.get_key(Key::down) || in.get_key(Key::s)) d.throttle -= 1.0f;
    if (in.get_key(Key::right) || in.get_key(Key::d)) d.steer += 1.0f;
    if (in.get_key(Key::left) || in.get_key(Key::a)) d.steer -= 1.0f;
    if (in.get_key(Key::space)) d.brake = 1.0f;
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

void VehicleController::fixed_update() {
    if (!vehicles_) return;
    state_ = vehicles_->state(id_);
    if (overridden && override_until >= 0.0 && world().time().time() + 1e-9 >= override_until) {
        overridden = false;
        override_until = -1.0;
    }
    DriverInput d = overridden ? override_input : player_input();
    const float dt = static_cast<float>(world().time().fixed_delta_time());
    const float step = steer_speed * dt;
    steer_now_ += std::clamp(d.steer - steer_now_, -step, step);
    last_input_ = d;
    d.steer = steer_now_;
    const Handling h{engine_force, reverse_ratio, brake_force, top_speed_kmh, reverse_speed_kmh, max_steer_degrees,
                     steer_at_top_speed};
    vehicles_->set_controls(id_, drive_controls(d, state_.speed_kmh, h, all_wheel_drive));
}

} // namespace vehicle
