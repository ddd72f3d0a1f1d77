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
} // namespace

int WheelSpray::live_particles() const {
    return static_cast<int>(std::count_if(particles_.begin(), particles_.end(),
                                          [](const Particle& p) { return p.age < p.life; }));
}

void WheelSpray::start() {
    controller_ = engine::Ref<VehicleController>(game_object().require_component<VehicleController>());
}

void WheelSpray::make_pool() {
    const int count = std::clamp(max_particles, 1, hard_cap);
    engine::GameObject& root = world().create_object(game_object().name + "Spray");
    for (int k = 0; k < count; ++k) {
        engine::GameObject& o = world().create_object("Puff" + std::to_string(k), &root);
        auto& r = o.add_component<engine::MeshRenderer>();
        r.material = material;
        r.cast_shadows = false;
        objects_.emplace_back(o);
    }
    particles_.assign(static_cast<size_t>(count), Particle{});
}

void WheelSpray::show(size_t k) {
    engine::GameObject* o = objects_[k].get();
    if (!o) return;
    auto* r = o->get_component<engine::MeshRenderer>();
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
    tr.local_rotation = glm::angleAxis(p.spin + t * 1.5f, glm::vec3(0, 1, 0));
    if (r) r->mesh = mesh;
}

void WheelSpray::emit(const glm::vec3& at, const glm::vec3& back, float speed_ms, engine::Material* look) {
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    Particle& p = particles_[next_];
    p.position = at + glm::vec3(unit(random_), 0.0f, unit(random_)) * 0.25f;
    const glm::vec3 side = glm::normalize(glm::cross(glm::vec3(0, 1, 0), back) + glm::vec3(1e-4f, 0, 0));
    p.velocity = back * (1.5f + 0.25f * speed_ms + unit(random_)) + side * (1.2f * unit(random_)) +
                 glm::vec3(0, 1.8f + 0.6f * unit(random_), 0);
    p.age = 0.0f;
    p.life = lifetime * (0.8f + 0.2f * unit(random_));
    p.spin = pi * unit(random_);
    if (engine::GameObject* o = objects_[next_].get())
        if (auto* r = o->get_component<engine::MeshRenderer>()) r->material = engine::Ref<engine::Material>(look);
    next_ = (next_ + 1) % particles_.size();
    ++emitted_;
}

void WheelSpray::update() {
    const VehicleController& car = *controller_;
    const float dt = static_cast<float>(world().time().delta_time());
    if (dt <= 0.0f) return;
    const std::vector<WheelContact> wheels = wheel_contacts(car);
    owed_.resize(wheels.size(), 0.0f);
    const float speed = std::abs(car.speed_kmh());
    const float trail = std::clamp((speed - trail_from_kmh) / (trail_full_kmh - trail_from_kmh), 0.0f, 1.0f);
    glm::vec3 back = -car.transform().forward();
    back.y = 0.0f;
    back = glm::length(back) > 1e-3f ? glm::normalize(back) : glm::vec3(0, 0, -1);
    for (size_t w = 0; w < wheels.size(); ++w) {
        const WheelContact& c = wheels[w];
        if (!c.loose) {
            owed_[w] = 0.0f;
            continue;
        }
        const float spray = c.slip >= slip_from ? rate * c.slip : 0.0f;
        owed_[w] += (spray + trail_rate * trail) * dt;
        while (owed_[w] >= 1.0f) {
            owed_[w] -= 1.0f;
            if (objects_.empty()) make_pool();
            engine::Material* look = c.loose->spray ? c.loose->spray.get() : material.get();
            emit(c.contact, back, speed / 3.6f, look);
        }
    }
    const float drag = std::exp(-puff_drag * dt);
    for (size_t k = 0; k < particles_.size(); ++k) {
        Particle& p = particles_[k];
        if (p.age >= p.life) continue;  // hidden when it ended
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
    if (!objects_.empty())
        if (engine::GameObject* first = objects_.front().get())
            if (engine::GameObject* root = first->parent(); root && !root->is_destroying()) world().destroy(*root);
    objects_.clear();
    particles_.clear();
}

} // namespace vehicle
