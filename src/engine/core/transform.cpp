#include "engine/core/transform.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.h"

namespace engine {

namespace {
float wrap_degrees(float d) {
    d = std::fmod(d, 360.0f);
    if (d < 0) d += 360.0f;
    // Values a hair under 360 come from rounding; they mean 0.
    if (d >= 360.0f - 1e-4f) d = 0.0f;
    return d;
}
} // namespace

glm::quat Transform::from_euler(const glm::vec3& degrees) {
    glm::vec3 r = glm::radians(degrees);
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

glm::vec3 Transform::to_euler(const glm::quat& q) {
    // Inverse of qy * qx * qz: read pitch from the rotated forward's height, then yaw and roll.
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // Columns of m are the rotated axes; m[c][r].
    float sin_pitch = -m[2][1];
    sin_pitch = glm::clamp(sin_pitch, -1.0f, 1.0f);
    float pitch = std::asin(sin_pitch);
    float yaw, roll;
    if (std::abs(sin_pitch) < 0.9999f) {
        yaw = std::atan2(m[2][0], m[2][2]);
        roll = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: yaw and roll turn about the same axis; keep it all in yaw.
        yaw = std::atan2(-m[0][2], m[0][0]);
        roll = 0.0f;
    }
    return {wrap_degrees(glm::degrees(pitch)), wrap_degrees(glm::degrees(yaw)), wrap_degrees(glm::degrees(roll))};
}

float Transform::yaw() const {
    // The yaw half of to_euler, step for step, so both give the same bits.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation()));
    const float sin_pitch = glm::clamp(-m[2][1], -1.0f, 1.0f);
    const float yaw = std::abs(sin_pitch) < 0.9999f ? std::atan2(m[2][0], m[2][2]) : std::atan2(-m[0][2], m[0][0]);
    return wrap_degrees(glm::degrees(yaw));
}

Transform* Transform::parent() const {
    GameObject* p = game_object().parent();
    return p ? &p->transform() : nullptr;
}

int Transform::child_count() const { return game_object().child_count(); }

Transform& Transform::child(int index) const { return game_object().child(index).transform(); }

glm::mat4 Transform::local_to_world() const {
    glm::mat4 local = glm::translate(glm::mat4(1.0f), local_position) * glm::mat4_cast(local_rotation) *
                      glm::scale(glm::mat4(1.0f), local_scale);
    if (Transform* p = parent()) return p->local_to_world() * local;
    return local;
}

glm::vec3 Transform::position() const {
    if (Transform* p = parent()) return p->transform_point(local_position);
    return local_position;
}

void Transform::set_position(const glm::vec3& world_position) {
    if (Transform* p = parent()) {
        local_position = p->inverse_transform_point(world_position);
    } else {
        local_position = world_position;
    }
}

glm::quat Transform::rotation() const {
    if (Transform* p = parent()) return p->rotation() * local_rotation;
    return local_rotation;
}

void Transform::set_rotation(const glm::quat& world_rotation) {
    if (Transform* p = parent()) {
        local_rotation = glm::normalize(glm::inverse(p->rotation()) * world_rotation);
    } else {
        local_rotation = glm::normalize(world_rotation);
    }
}

glm::vec3 Transform::euler_angles() const { return to_euler(rotation()); }
void Transform::set_euler_angles(const glm::vec3& degrees) { set_rotation(from_euler(degrees)); }
glm::vec3 Transform::local_euler_angles() const { return to_euler(local_rotation); }
void Transform::set_local_euler_angles(const glm::vec3& degrees) { local_rotation = from_euler(degrees); }

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }

void Transform::look_at(const glm::vec3& target, const glm::vec3& world_up) {
    glm::vec3 dir = target - position();
    if (glm::dot(dir, dir) < 1e-12f) return;
    dir = glm::normalize(dir);
    glm::vec3 up = world_up;
    if (std::abs(glm::dot(dir, glm::normalize(up))) > 0.9999f) up = glm::vec3(0, 0, 1);
    glm::vec3 right = glm::normalize(glm::cross(up, dir));
    glm::vec3 true_up = glm::cross(dir, right);
    set_rotation(glm::quat_cast(glm::mat3(right, true_up, dir)));
}

void Transform::look_at(const Transform& target, const glm::vec3& world_up) {
    look_at(target.position(), world_up);
}

// Each level applies its own scale, rotation and translation to the point in turn, which is what
// the product of the levels' matrices does, without building or inverting a matrix per call:
// cameras and wheels ask this several times a frame.
glm::vec3 Transform::transform_point(const glm::vec3& p) const {
    const glm::vec3 in_parent = local_rotation * (local_scale * p) + local_position;
    if (Transform* up = parent()) return up->transform_point(in_parent);
    return in_parent;
}

glm::vec3 Transform::inverse_transform_point(const glm::vec3& p) const {
    const glm::vec3 in_parent = parent() ? parent()->inverse_transform_point(p) : p;
    return (glm::inverse(local_rotation) * (in_parent - local_position)) / local_scale;
}

} // namespace engine
