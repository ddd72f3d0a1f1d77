#pragma once
#include <glm/glm.hpp>

namespace engine {
class Transform;
}

namespace presentation {

/// Where a chase camera wants to be this frame, before any area limit.
struct ChaseGoal {
    /// Goal x and z on the ground; y is the eased height.
    glm::vec3 point{0.0f};
};

/// Eases the camera's heading and height towards the target's and returns the point `distance`
/// behind the target along the eased heading, at the eased height.
ChaseGoal chase_goal(const engine::Transform& camera, const engine::Transform& target, float distance, float height,
                     float heightDamping, float rotationDamping, float dt);

} // namespace presentation
