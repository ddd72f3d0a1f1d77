#pragma once
#include <chrono>
#include <memory>
#include <vector>

#include "engine/physics/physics_world.h"

namespace offroad {

/// Wraps the real physics and adds up the time its steps take, so the overlay and the benchmark
/// can split a frame into update, physics and render without the engine knowing.
class TimedPhysics final : public engine::PhysicsWorld {
  public:
    /// Forwards everything to `inner`.
    explicit TimedPhysics(std::unique_ptr<engine::PhysicsWorld> inner) : inner_(std::move(inner)) {}

    /// Times the step.
    void step(engine::World& world, double dt, std::vector<engine::ContactEvent>& began) override {
        const auto start = std::chrono::steady_clock::now();
        inner_->step(world, dt, began);
        spent_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    /// Forwarded.
    void collider_enabled(engine::Collider& c) override { inner_->collider_enabled(c); }
    /// Forwarded.
    void collider_disabled(engine::Collider& c) override { inner_->collider_disabled(c); }
    /// Forwarded.
    void collider_changed(engine::Collider& c) override { inner_->collider_changed(c); }
    /// Forwarded.
    void rigidbody_enabled(engine::Rigidbody& b) override { inner_->rigidbody_enabled(b); }
    /// Forwarded.
    void rigidbody_disabled(engine::Rigidbody& b) override { inner_->rigidbody_disabled(b); }
    /// Forwarded.
    void rigidbody_changed(engine::Rigidbody& b, engine::BodyChange what) override {
        inner_->rigidbody_changed(b, what);
    }

    /// Forwarded.
    engine::RaycastVehicles* raycast_vehicles() override { return inner_->raycast_vehicles(); }

    /// Seconds spent stepping since the last call, and starts counting afresh.
    double take_seconds() {
        const double s = spent_;
        spent_ = 0.0;
        return s;
    }
    /// The wrapped physics.
    engine::PhysicsWorld& inner() { return *inner_; }

  private:
    /// The real physics.
    std::unique_ptr<engine::PhysicsWorld> inner_;
    /// Seconds spent since the last take.
    double spent_ = 0.0;
};

} // namespace offroad
