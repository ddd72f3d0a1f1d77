#pragma once
#include <cstdint>
#include <vector>

#include "engine/physics/physics_world.h"

namespace engine {

/// No simulation: bodies stay where the game puts them and no contact begins by itself. The
/// world still delivers contacts injected by scripts. It keeps count of what it was told, so
/// tests can check the components report their changes.
class NullPhysics final : public PhysicsWorld {
  public:
    /// Counts the step; simulates nothing.
    void step(World& /*world*/, double /*dt*/, std::vector<ContactEvent>& /*began*/) override { ++steps_; }
    /// Counts a collider joining.
    void collider_enabled(Collider& /*collider*/) override { ++live_colliders_; }
    /// Counts a collider leaving.
    void collider_disabled(Collider& /*collider*/) override { --live_colliders_; }
    /// Counts a rigid body joining.
    void rigidbody_enabled(Rigidbody& /*body*/) override { ++live_bodies_; }
    /// Counts a rigid body leaving.
    void rigidbody_disabled(Rigidbody& /*body*/) override { --live_bodies_; }
    /// Remembers what changed.
    void rigidbody_changed(Rigidbody& /*body*/, BodyChange what) override { body_changes_.push_back(what); }

    /// Fixed steps run so far.
    uint64_t steps() const { return steps_; }
    /// Colliders enabled and not disabled since.
    int live_colliders() const { return live_colliders_; }
    /// Rigid bodies enabled and not disabled since.
    int live_bodies() const { return live_bodies_; }
    /// Every body change reported, oldest first.
    const std::vector<BodyChange>& body_changes() const { return body_changes_; }

  private:
    /// Steps run.
    uint64_t steps_ = 0;
    /// Colliders taking part.
    int live_colliders_ = 0;
    /// Bodies taking part.
    int live_bodies_ = 0;
    /// Changes reported.
    std::vector<BodyChange> body_changes_;
};

} // namespace engine
