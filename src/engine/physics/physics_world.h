#pragma once
#include <vector>

#include "engine/core/contact_event.h"

namespace engine {

class World;
class Rigidbody;
class Collider;
class RaycastVehicles;

/// What about a body changed, so a backend can update only that.
enum class BodyChange { kinematic, velocity, angular_velocity, gravity, mass };

/// The physics simulation behind rigid bodies and colliders. Bodies and colliders take part only
/// while live; the components report every change, so a backend never polls the scene.
class PhysicsWorld {
  public:
    /// Backends are owned through this interface.
    virtual ~PhysicsWorld() = default;
    /// Advances one fixed step of `dt` game seconds and appends the contacts that began in it.
    virtual void step(World& world, double dt, std::vector<ContactEvent>& began) = 0;

    /// A collider became live: add its shape to the simulation.
    virtual void collider_enabled(Collider& /*collider*/) {}
    /// A collider stops being live (disabled, deactivated or destroyed): remove it.
    virtual void collider_disabled(Collider& /*collider*/) {}
    /// A live collider's shape, size or trigger flag changed.
    virtual void collider_changed(Collider& /*collider*/) {}
    /// A rigid body became live: simulate its object from now on.
    virtual void rigidbody_enabled(Rigidbody& /*body*/) {}
    /// A rigid body stops being live: its object no longer moves by itself.
    virtual void rigidbody_disabled(Rigidbody& /*body*/) {}
    /// A live rigid body's settings or velocity were set by the game.
    virtual void rigidbody_changed(Rigidbody& /*body*/, BodyChange /*what*/) {}
    /// The backend's raycast vehicles, or nullptr when it has none (the null physics).
    virtual RaycastVehicles* raycast_vehicles() { return nullptr; }
};

} // namespace engine
