#include "vehicle/vehicle_sound.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "vehicle/engine_note.h"
#include "vehicle/ground_surface.h"
#include "vehicle/tyre_sound.h"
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
// How fast the load layer follows the throttle, per second: it opens quicker than it closes.
constexpr float load_up_rate = 5.0f;
constexpr float load_down_rate = 3.0f;
// The idle layer gives this share of itself to the load layer at full throttle.
constexpr float idle_under_load = 0.65f;
// A fall this fast lands at full volume, m/s.
constexpr float hard_landing = 6.0f;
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
    // Acts only on a change of state, so a loop already running is not started again every frame.
    if (wanted && !source->is_playing())
        source->play();
    else if (!wanted && source->is_playing())
        source->stop();
}

void VehicleSound::update() {
    const VehicleController& car = *controller_;
    wheel_contacts(car, body_.get(), wheels_);
    int grounded = 0;
    slip_ = 0.0f;
    for (const WheelContact& w : wheels_) {
        grounded += w.grounded;
        slip_ = std::max(slip_, w.slip);
    }
    const float speed = car.speed_kmh();
    const float dt = static_cast<float>(world().time().delta_time());
    sound_engine(speed, car.last_input().throttle, grounded, dt);
    sound_tyres(speed);

    engine::AudioSource* s = skid.get();
    const bool skidding = s && s->is_playing() ? slip_ >= 0.5f * skid_from : slip_ >= skid_from;
    keep_looping(s, skidding && grounded > 0);
    if (s) s->set_volume(skid_volume * std::clamp(slip_, 0.0f, 1.0f));

    sound_air(speed, grounded, dt);
}

void VehicleSound::sound_engine(float speed, float throttle, int grounded, float dt) {
    const VehicleController& car = *controller_;
    const float target = vehicle::engine_speed(speed, car.handling.top_speed_kmh, throttle, grounded, slip_);
    const float rate = target > revs_ ? revs_up_rate : revs_down_rate;
    revs_ += (target - revs_) * std::min(1.0f, rate * dt);
    const float gas = std::clamp(std::abs(throttle), 0.0f, 1.0f);
    load_ += (gas - load_) * std::min(1.0f, (gas > load_ ? load_up_rate : load_down_rate) * dt);
    const float pitch = idle_pitch + (redline_pitch - idle_pitch) * revs_;
    engine::AudioSource* e = engine.get();
    if (e) {
        e->set_pitch(pitch);
        const float level = 0.5f * revs_ + 0.5f * load_;
        e->set_volume((idle_volume + (full_volume - idle_volume) * level) * (1.0f - idle_under_load * load_));
    }
    // The load layer sounds only beside a running idle layer: the P key that silences the engine
    // silences both.
    engine::AudioSource* l = engine_load.get();
    keep_looping(l, e && e->is_live() && e->is_playing());
    if (l) {
        l->set_pitch(pitch);
        l->set_volume(load_volume * load_ * (0.4f + 0.6f * revs_));
    }
}

void VehicleSound::sound_tyres(float speed) {
    // Each ground's loop, or the gravel crunch where a scene has no loop for that ground.
    std::array<engine::AudioSource*, tyre_sound_count> loops{tyres.get(), snow_tyres.get(), sand_tyres.get(),
                                                             mud_tyres.get()};
    for (engine::AudioSource*& loop : loops)
        if (!loop) loop = tyres.get();
    std::array<float, tyre_sound_count> share{};
    for (const WheelContact& w : wheels_)
        if (w.loose) {
            engine::AudioSource* loop = loops[static_cast<size_t>(tyre_sound_named(w.loose->sound))];
            const auto slot = static_cast<size_t>(std::find(loops.begin(), loops.end(), loop) - loops.begin());
            share[slot] += 1.0f / static_cast<float>(wheels_.size());
        }
    const float rolling =
        std::clamp((std::abs(speed) - crunch_from_kmh) / (crunch_full_kmh - crunch_from_kmh), 0.0f, 1.0f);
    for (size_t k = 0; k < loops.size(); ++k) {
        engine::AudioSource* t = loops[k];
        // A loop standing in for a missing one is the first slot that holds it, heard once.
        if (!t || std::find(loops.begin(), loops.end(), t) != loops.begin() + static_cast<long>(k)) continue;
        keep_looping(t, share[k] > 0.0f && rolling > 0.0f);
        t->set_volume(tyre_volume * share[k] * std::sqrt(rolling));
        t->set_pitch(0.8f + 0.5f * rolling);
    }
}

void VehicleSound::sound_air(float speed, int grounded, float dt) {
    const VehicleController& car = *controller_;
    const float top = std::max(car.handling.top_speed_kmh, wind_from_kmh + 1.0f);
    const float gust = std::clamp((std::abs(speed) - wind_from_kmh) / (top - wind_from_kmh), 0.0f, 1.0f);
    engine::AudioSource* w = wind.get();
    keep_looping(w, gust > 0.0f);
    if (w) {
        w->set_volume(wind_volume * gust * gust);
        w->set_pitch(0.7f + 0.7f * gust);
    }

    if (grounded == 0 && !wheels_.empty()) {
        air_time_ += dt;
        if (const engine::Rigidbody* rb = body_.get()) fall_speed_ = std::max(fall_speed_, -rb->velocity.y);
        return;
    }
    engine::AudioSource* l = landing.get();
    if (air_time_ >= landing_air_time && l && l->is_live()) {
        l->volume = landing_volume * std::clamp(fall_speed_ / hard_landing, 0.3f, 1.0f);
        l->play();
    }
    air_time_ = 0.0f;
    fall_speed_ = 0.0f;
}

void VehicleSound::on_collision_enter(const engine::Collision& /*collision*/) {
    const engine::Rigidbody* rb = body_.get();
    engine::AudioSource* k = knock.get();
    if (!rb || !k || !k->is_live()) return;
    const float lost = glm::length(rb->velocity - velocity_before_);
    const double now = world().time().time();
    // Only a knock that sounds moves the time on, so hits ignored within the gap do not lengthen
    // it.
    if (lost < knock_speed || (knocked_at_ >= 0.0 && now - knocked_at_ < knock_gap)) return;
    knocked_at_ = now;
    // With the defaults, losing 5 m/s gives half of knock_volume, and 10 m/s or more gives all of
    // it.
    k->volume = knock_volume * std::clamp(lost / (4.0f * knock_speed), 0.25f, 1.0f);
    // Harder hits sound deeper: 1.2 at knock_speed, down to 0.8 from five times that.
    k->pitch = std::clamp(1.3f - 0.1f * lost / knock_speed, 0.8f, 1.2f);
    k->play();
}

} // namespace vehicle
