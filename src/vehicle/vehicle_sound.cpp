#include "vehicle/vehicle_sound.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "vehicle/engine_note.h"
#include "vehicle/vehicle_controller.h"
#include "vehicle/wheel_contacts.h"

namespace vehicle {

namespace {
// How fast the note follows the drive, per second: a change up drops it within a few tenths.
constexpr float revs_up_rate = 6.0f;
constexpr float revs_down_rate = 8.0f;
// Crunch: silent below a walking pace, full from this speed on.
constexpr float crunch_from_kmh = 2.0f;
constexpr float crunch_full_kmh = 45.0f;
// Hits closer together than this are one crash.
constexpr double knock_gap = 0.25;
} // namespace

void VehicleSound::start() {
    controller_ = engine::Ref<VehicleController>(game_object().require_component<VehicleController>());
    body_ = engine::Ref<engine::Rigidbody>(game_object().get_component<engine::Rigidbody>());
}

void VehicleSound::fixed_update() {
    if (const engine::Rigidbody* rb = body_.get()) velocity_before_ = rb->velocity;
}

void VehicleSound::keep_looping(engine::AudioSource* source, bool wanted) {
    if (!source || !source->is_live()) return;
    if (wanted && !source->is_playing())
        source->play();
    else if (!wanted && source->is_playing())
        source->stop();
}

void VehicleSound::update() {
    const VehicleController& car = *controller_;
    wheel_contacts(car, body_.get(), wheels_);
    const std::vector<WheelContact>& wheels = wheels_;
    int grounded = 0, loose = 0;
    slip_ = 0.0f;
    for (const WheelContact& w : wheels) {
        grounded += w.grounded;
        loose += w.loose != nullptr;
        slip_ = std::max(slip_, w.slip);
    }
    const float speed = car.speed_kmh();
    const float throttle = car.last_input().throttle;
    const float dt = static_cast<float>(world().time().delta_time());

    const float target = vehicle::engine_speed(speed, car.handling.top_speed_kmh, throttle, grounded, slip_);
    const float rate = target > revs_ ? revs_up_rate : revs_down_rate;
    revs_ += (target - revs_) * std::min(1.0f, rate * dt);
    if (engine::AudioSource* e = engine.get()) {
        e->set_pitch(idle_pitch + (redline_pitch - idle_pitch) * revs_);
        const float load = 0.5f * revs_ + 0.5f * std::clamp(std::abs(throttle), 0.0f, 1.0f);
        e->set_volume(idle_volume + (full_volume - idle_volume) * load);
    }

    const float share = wheels.empty() ? 0.0f : static_cast<float>(loose) / static_cast<float>(wheels.size());
    const float rolling =
        std::clamp((std::abs(speed) - crunch_from_kmh) / (crunch_full_kmh - crunch_from_kmh), 0.0f, 1.0f);
    keep_looping(tyres.get(), share > 0.0f && rolling > 0.0f);
    if (engine::AudioSource* t = tyres.get()) {
        t->set_volume(tyre_volume * share * std::sqrt(rolling));
        t->set_pitch(0.8f + 0.5f * rolling);
    }

    engine::AudioSource* s = skid.get();
    const bool skidding = s && s->is_playing() ? slip_ >= 0.5f * skid_from : slip_ >= skid_from;
    keep_looping(s, skidding && grounded > 0);
    if (s) s->set_volume(skid_volume * std::clamp(slip_, 0.0f, 1.0f));
}

void VehicleSound::on_collision_enter(const engine::Collision& /*collision*/) {
    const engine::Rigidbody* rb = body_.get();
    engine::AudioSource* k = knock.get();
    if (!rb || !k || !k->is_live()) return;
    const float lost = glm::length(rb->velocity - velocity_before_);
    const double now = world().time().time();
    if (lost < knock_speed || (knocked_at_ >= 0.0 && now - knocked_at_ < knock_gap)) return;
    knocked_at_ = now;
    k->volume = knock_volume * std::clamp(lost / (4.0f * knock_speed), 0.25f, 1.0f);
    k->pitch = std::clamp(1.3f - 0.1f * lost / knock_speed, 0.8f, 1.2f);
    k->play();
}

} // namespace vehicle
