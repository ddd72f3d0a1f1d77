#pragma once
#include <tuple>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/reflect/type_info.h"

namespace engine {

/// What of a body the game changed (engine/physics/physics_world.h), so components that only hold
/// a rigidbody do not see the physics port.
enum class BodyChange;

/// Lets the physics move its object. Scene data sets the members; at run time use the setters,
/// which tell the physics at once (a backend writes velocity back after each step).
class Rigidbody : public Component {
  public:
    /// Kilograms, not below 0.
    float mass = 1.0f;
    /// Moved only by the game, not by forces (a parked vehicle, a finished run).
    bool is_kinematic = false;
    /// Falls under gravity.
    bool use_gravity = true;
    /// World-space velocity in metres per second.
    glm::vec3 velocity{0.0f};
    /// World-space angular velocity in radians per second.
    glm::vec3 angular_velocity{0.0f};

    /// Switches between simulated and game-driven.
    void set_kinematic(bool kinematic);
    /// Sets the velocity (stopping a vehicle at a checkpoint).
    void set_velocity(const glm::vec3& value);
    /// Sets the angular velocity.
    void set_angular_velocity(const glm::vec3& value);
    /// Turns gravity on or off for this body.
    void set_use_gravity(bool use);
    /// Sets the mass; values at or below zero are refused as an error.
    void set_mass(float kilograms);

    /// The fastest a scene may start a body along each axis, m/s: far beyond anything in the game,
    /// and far short of what turns the physics' sums into infinities and NaN.
    static constexpr float max_speed = 1000.0f;
    /// The fastest a scene may start a body turning about each axis, radians per second.
    static constexpr float max_spin = 100.0f;

    /// Scene fields.
    static constexpr auto fields() {
        return std::tuple{
            field("mass", &Rigidbody::mass).at_least(0), field("is_kinematic", &Rigidbody::is_kinematic),
            field("use_gravity", &Rigidbody::use_gravity),
            field("velocity", &Rigidbody::velocity).at_least(-max_speed).at_most(max_speed),
            field("angular_velocity", &Rigidbody::angular_velocity).at_least(-max_spin).at_most(max_spin)};
    }

    /// Joins the simulation.
    void on_enable() override;
    /// Leaves the simulation.
    void on_disable() override;

  private:
    /// Tells the physics, when the body takes part in it.
    void changed(BodyChange what);
};

} // namespace engine
