#include "vehicle/wheel_spray.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "vehicle/ground_surface.h"
#include "vehicle/puff_look.h"
#include "vehicle/vehicle_controller.h"
#include "vehicle/wheel_contacts.h"

namespace vehicle {

namespace {
// Slip below this throws nothing: a tyre working a little in a bend is not a spray.
constexpr float slip_from = 0.15f;
// The trail starts at this speed on loose ground and is full at the second.
constexpr float trail_from_kmh = 15.0f;
constexpr float trail_full_kmh = 70.0f;
// Dust hangs in the air: gravity on it is a share of the real one, and the air slows it.
constexpr float puff_gravity = 0.8f;
constexpr float puff_drag = 2.5f;

/// Straight back from the vehicle, level with the ground: where its spray flies.
glm::vec3 behind(const VehicleController& car) {
    glm::vec3 back = -car.transform().forward();
    back.y = 0.0f;
    return glm::length(back) > 1e-3f ? glm::normalize(back) : glm::vec3(0, 0, -1);
}

// Puffs differ a little in shade and size, so a cloud of them does not read as one stamp.
constexpr float shade_spread = 0.08f;
constexpr float size_spread = 0.25f;
const std::vector<engine::Sprite> no_sprites;

} // namespace

int WheelSpray::live_particles() const {
    return static_cast<int>(
        std::count_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age < p.life; }));
}

void WheelSpray::start() {
    controller_ = engine::Ref<VehicleController>(game_object().require_component<VehicleController>());
    body_ = engine::Ref<engine::Rigidbody>(game_object().get_component<engine::Rigidbody>());
}

const std::vector<engine::Sprite>& WheelSpray::sprites() const {
    const engine::ParticleSet* set = set_.get();
    return set ? set->sprites : no_sprites;
}

size_t WheelSpray::slot() {
    for (size_t k = 0; k < particles_.size(); ++k)
        if (particles_[k].age >= particles_[k].life) return k;
    if (particles_.size() < static_cast<size_t>(std::clamp(max_particles, 1, hard_cap))) {
        if (!root_) {
            engine::GameObject& o = world().create_object(game_object().name + "Spray");
            root_ = engine::Ref<engine::GameObject>(o);
            set_ = engine::Ref<engine::ParticleSet>(o.add_component<engine::ParticleSet>());
        }
        particles_.push_back(Particle{});
        return particles_.size() - 1;
    }
    const size_t k = next_;
    next_ = (next_ + 1) % particles_.size();
    return k;
}

void WheelSpray::show() {
    engine::ParticleSet* set = set_.get();
    if (!set) return;
    set->sprites.clear();
    for (const Particle& p : particles_) {
        if (p.age >= p.life) continue;
        const PuffLook look = puff_look(p.age / p.life);
        set->sprites.push_back(
            {p.position, size * p.size * look.size, {glm::vec3(p.color), p.color.a * look.opacity}});
    }
}

void WheelSpray::emit(const glm::vec3& at, const glm::vec3& back, float speed_ms, engine::Material* look) {
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    const size_t k = slot();
    Particle& p = particles_[k];
    p.position = at + glm::vec3(unit(random_), 0.0f, unit(random_)) * 0.25f;
    const glm::vec3 side = glm::normalize(glm::cross(glm::vec3(0, 1, 0), back) + glm::vec3(1e-4f, 0, 0));
    p.velocity = back * (1.5f + 0.25f * speed_ms + unit(random_)) + side * (1.2f * unit(random_)) +
                 glm::vec3(0, 1.8f + 0.6f * unit(random_), 0);
    p.age = 0.0f;
    p.life = lifetime * (0.8f + 0.2f * unit(random_));
    const glm::vec4 base = look ? look->color : glm::vec4(1.0f);
    p.color = glm::vec4(glm::clamp(glm::vec3(base) * (1.0f + shade_spread * unit(random_)), 0.0f, 1.0f), base.a);
    p.size = 1.0f + size_spread * unit(random_);
    ++emitted_;
}

void WheelSpray::splash(const glm::vec3& at, engine::Material* look) {
    const VehicleController* car = controller_.get();
    if (!car) return; // not started yet
    emit(at, behind(*car), std::abs(car->speed_kmh()) / 3.6f, look ? look : material.get());
}

void WheelSpray::update() {
    const VehicleController& car = *controller_;
    const float dt = static_cast<float>(world().time().delta_time());
    if (dt <= 0.0f) return;
    wheel_contacts(car, body_.get(), wheels_);
    const std::vector<WheelContact>& wheels = wheels_;
    owed_.resize(wheels.size(), 0.0f);
    const float speed = std::abs(car.speed_kmh());
    const float trail = std::clamp((speed - trail_from_kmh) / (trail_full_kmh - trail_from_kmh), 0.0f, 1.0f);
    const glm::vec3 back = behind(car);
    for (size_t w = 0; w < wheels.size(); ++w) {
        const WheelContact& c = wheels[w];
        if (!c.loose || c.spray <= 0.0f) {
            owed_[w] = 0.0f;
            continue;
        }
        const float spray = c.slip >= slip_from ? rate * c.slip * c.spray : 0.0f;
        // The front wheels' trail would only land under the body; the rear pair's shows.
        const float trailing = w >= 2 ? trail_rate * trail * c.spray : 0.0f;
        // More than a full pool in one frame would only replace itself.
        owed_[w] = std::min(owed_[w] + (spray + trailing) * dt, static_cast<float>(hard_cap));
        while (owed_[w] >= 1.0f) {
            owed_[w] -= 1.0f;
            engine::Material* look = c.loose->spray ? c.loose->spray.get() : material.get();
            emit(c.contact, back, speed / 3.6f, look);
        }
    }
    const float drag = std::exp(-puff_drag * dt);
    for (Particle& p : particles_) {
        if (p.age >= p.life) continue;
        p.age += dt;
        p.velocity *= drag;
        p.velocity.y -= puff_gravity * dt;
        p.position += p.velocity * dt;
    }
    show();
}

void WheelSpray::on_disable() {
    for (Particle& p : particles_) p.age = p.life;
    show();
    std::fill(owed_.begin(), owed_.end(), 0.0f);
}

void WheelSpray::on_destroy() {
    if (engine::GameObject* root = root_.get(); root && !root->is_destroying()) world().destroy(*root);
    root_ = {};
    set_ = {};
    particles_.clear();
}

} // namespace vehicle
