/*
 * Stores run-time changes in the body's own members and then passes the body to its world's
 * physics with a tag naming what changed. The member is written before the report, so the new
 * value is already there to be read. While the body is not live, a setter only stores.
 */
#include "engine/physics/rigidbody.h"

#include <string>

#include "engine/core/error.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"

namespace engine {

void Rigidbody::set_kinematic(bool kinematic) {
    // Setting the same value again reports nothing; the velocity setters have no such check and
    // report each call.
    if (is_kinematic == kinematic) return;
    is_kinematic = kinematic;
    changed(BodyChange::kinematic);
}

void Rigidbody::set_velocity(const glm::vec3& value) {
    velocity = value;
    changed(BodyChange::velocity);
}

void Rigidbody::set_angular_velocity(const glm::vec3& value) {
    angular_velocity = value;
    changed(BodyChange::angular_velocity);
}

void Rigidbody::set_use_gravity(bool use) {
    if (use_gravity == use) return;
    use_gravity = use;
    changed(BodyChange::gravity);
}

void Rigidbody::set_mass(float kilograms) {
    // Written as a negation so that NaN, which fails every comparison, is refused along with zero
    // and negatives.
    if (!(kilograms > 0.0f))
        throw EngineError("a rigid body's mass must be positive, not " + std::to_string(kilograms));
    mass = kilograms;
    changed(BodyChange::mass);
}

void Rigidbody::on_enable() { world().physics().rigidbody_enabled(*this); }

void Rigidbody::on_disable() { world().physics().rigidbody_disabled(*this); }

void Rigidbody::changed(BodyChange what) {
    // A body outside the simulation is picked up whole when it becomes live again.
    if (is_live()) world().physics().rigidbody_changed(*this, what);
}

} // namespace engine
