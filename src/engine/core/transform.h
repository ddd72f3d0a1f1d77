#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"

namespace engine {

/// Position, rotation and scale of an object, relative to its parent. Axes: +X right, +Y up,
/// +Z forward; a positive yaw turns forward towards +X. Euler angles are degrees, applied
/// roll (Z), then pitch (X), then yaw (Y).
class Transform : public Component {
  public:
    glm::vec3 local_position{0.0f};
    glm::quat local_rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 local_scale{1.0f};

    /// World-space position.
    glm::vec3 position() const;
    void set_position(const glm::vec3& world_position);
    /// World-space rotation.
    glm::quat rotation() const;
    void set_rotation(const glm::quat& world_rotation);
    /// World rotation as Euler angles in degrees, each in [0, 360).
    glm::vec3 euler_angles() const;
    void set_euler_angles(const glm::vec3& degrees);
    /// Local rotation as Euler angles in degrees, each in [0, 360).
    glm::vec3 local_euler_angles() const;
    void set_local_euler_angles(const glm::vec3& degrees);
    /// Heading around the world up axis in degrees, [0, 360): euler_angles().y, without working
    /// out the pitch and roll (the chase cameras ask it of the vehicle and themselves every frame).
    float yaw() const;

    glm::vec3 forward() const;
    glm::vec3 right() const;
    glm::vec3 up() const;

    /// Turns so forward points at `target` with `world_up` as the up hint.
    void look_at(const glm::vec3& target, const glm::vec3& world_up = {0, 1, 0});
    void look_at(const Transform& target, const glm::vec3& world_up = {0, 1, 0});
    /// Moves by `delta` in world space.
    void translate(const glm::vec3& delta) { set_position(position() + delta); }

    /// Local-to-world matrix.
    glm::mat4 local_to_world() const;
    glm::vec3 transform_point(const glm::vec3& local_point) const;
    glm::vec3 inverse_transform_point(const glm::vec3& world_point) const;

    /// The parent's transform, or nullptr at the root.
    Transform* parent() const;
    int child_count() const;
    /// The transform of the child at `index`; throws when there is none.
    Transform& child(int index) const;

    /// Euler angles (degrees) to a rotation, in this engine's order.
    static glm::quat from_euler(const glm::vec3& degrees);
    /// A rotation to Euler angles (degrees), each in [0, 360).
    static glm::vec3 to_euler(const glm::quat& rotation);
};

} // namespace engine
