#pragma once
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "backends/bullet/bullet_shapes.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/physics/rigidbody.h"

namespace bullet {

/// Collision groups: triggers see only moving things, static things see no static things, and
/// wheel rays skip triggers.
enum Group : int {
    /// Simulated bodies.
    dynamic_group = btBroadphaseProxy::DefaultFilter,
    /// Ground, walls, props without a rigid body.
    static_group = btBroadphaseProxy::StaticFilter,
    /// Bodies the game moves.
    kinematic_group = btBroadphaseProxy::KinematicFilter,
    /// Trigger volumes.
    trigger_group = btBroadphaseProxy::SensorTrigger,
};

/// Everything the physics keeps for one object: its solid body (when it has solid colliders or
/// a rigid body) and its trigger volume (when it has trigger colliders).
struct BodyEntry {
    /// The object; empty once it is gone.
    engine::Ref<engine::GameObject> object;
    /// The live rigid body on the object, if any.
    engine::Ref<engine::Rigidbody> rigidbody;
    /// Moved by forces (a live, non-kinematic rigid body).
    bool dynamic = false;
    /// Moved by the game through its transform.
    bool kinematic = false;

    /// The solid body, mass 0 unless dynamic.
    std::unique_ptr<btRigidBody> solid;
    /// Its motion state (kinematic bodies are read through it).
    std::unique_ptr<btDefaultMotionState> motion;
    /// The solid shapes: one per collider, in a compound when there are several.
    std::vector<OwnedShape> solid_parts;
    /// The compound, when there is one.
    std::unique_ptr<btCompoundShape> solid_compound;
    /// Body frame relative to the object's frame (the collider's centre for a single shape).
    btTransform solid_offset = btTransform::getIdentity();

    /// The trigger volume, following the object.
    std::unique_ptr<btCollisionObject> trigger;
    /// Its shapes.
    std::vector<OwnedShape> trigger_parts;
    /// Its compound, when there are several.
    std::unique_ptr<btCompoundShape> trigger_compound;
    /// Trigger frame relative to the object's frame.
    btTransform trigger_offset = btTransform::getIdentity();

    /// The world pose the physics last wrote or read; a different transform means the game moved it.
    glm::vec3 last_position{0.0f};
    /// See last_position.
    glm::quat last_rotation{1.0f, 0.0f, 0.0f, 0.0f};
    /// The object's local position when the pose was last taken; a static collider is looked at
    /// again only when its own local pose changed (walking every parent chain each step costs
    /// more than the whole step of a level at rest).
    glm::vec3 last_local_position{0.0f};
    /// See last_local_position.
    glm::quat last_local_rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

/// The object's world pose as a Bullet transform.
inline btTransform to_bt(const glm::vec3& p, const glm::quat& q) {
    return btTransform(btQuaternion(q.x, q.y, q.z, q.w), btVector3(p.x, p.y, p.z));
}
/// A glm vector as Bullet's.
inline btVector3 to_bt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
/// A Bullet vector as glm.
inline glm::vec3 to_glm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
/// A Bullet rotation as glm.
inline glm::quat to_glm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }

} // namespace bullet
