#include "vehicle/wheel_spray.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "vehicle/ground_surface.h"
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
constexpr float pi = 3.14159265f;

/// Straight back from the vehicle, level with the ground: where its spray flies.
glm::vec3 behind(const VehicleController& car) {
    glm::vec3 back = -car.transform().forward();
    back.y = 0.0f;
    return glm::length(back) > 1e-3f ? glm::normalize(back) : glm::vec3(0, 0, -1);
}
} // namespace

int WheelSpray::live_particles() const {
    return static_cast<int>(
        std::count_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age < p.life; }));
}

void WheelSpray::start() {
    controller_ = engine::Ref<VehicleController>(game_object().require_component<VehicleController>());
    body_ = engine::Ref<engine::Rigidbody>(game_object().get_component<engine::Rigidbody>());
}

size_t WheelSpray::slot() {
    for (size_t k = 0; k < particles_.size(); ++k)
        if (particles_[k].age >= particles_[k].life) return k;
    if (particles_.size() < static_cast<size_t>(std::clamp(max_particles, 1, hard_cap))) {
        if (!root_) root_ = engine::Ref<engine::GameObject>(world().create_object(game_object().name + "Spray"));
        engine::GameObject& o = world().create_object("Puff" + std::to_string(objects_.size()), root_.get());
        auto& r = o.add_component<engine::MeshRenderer>();
        r.cast_shadows = false;
        objects_.emplace_back(o);
        renderers_.emplace_back(r);
        particles_.push_back(Particle{});
        return particles_.size() - 1;
    }
    const size_t k = next_;
    next_ = (next_ + 1) % particles_.size();
    return k;
}

void WheelSpray::show(size_t k) {
    engine::GameObject* o = objects_[k].get();
    engine::MeshRenderer* r = renderers_[k].get();
    if (!o) return;
    const Particle& p = particles_[k];
    if (p.age >= p.life) {
        // An empty mesh draws nothing and changes no component's life, so hiding costs nothing.
        if (r) r->mesh = {};
        return;
    }
    const float t = p.age / p.life;
    // Swells as it rises, thins to nothing at the end.
    const float grow = size * (0.6f + 1.6f * t) * (1.0f - t * t);
    engine::Transform& tr = o->transform();
    tr.local_position = p.position;
    tr.local_scale = glm::vec3(grow);
    tr.local_rotation = p.turn;
    if (r) r->mesh = mesh;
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
    p.turn = glm::angleAxis(pi * unit(random_), glm::normalize(glm::vec3(unit(random_), 2.0f, unit(random_))));
    if (engine::MeshRenderer* r = renderers_[k].get()) r->material = engine::Ref<engine::Material>(look);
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
    for (size_t k = 0; k < particles_.size(); ++k) {
        Particle& p = particles_[k];
        if (p.age >= p.life) continue; // hidden when it ended
        p.age += dt;
        p.velocity *= drag;
        p.velocity.y -= puff_gravity * dt;
        p.position += p.velocity * dt;
        show(k);
    }
}

void WheelSpray::on_disable() {
    for (size_t k = 0; k < particles_.size(); ++k) {
        particles_[k].age = particles_[k].life;
        show(k);
    }
    std::fill(owed_.begin(), owed_.end(), 0.0f);
}

void WheelSpray::on_destroy() {
    if (engine::GameObject* root = root_.get(); root && !root->is_destroying()) world().destroy(*root);
    root_ = {};
    objects_.clear();
    renderers_.clear();
    particles_.clear();
}

} // namespace vehicle
