/*
 * Works out a chase camera's goal without moving anything. Heading and height ease from the
 * camera's present pose, so the easing only progresses if the caller moves and turns the camera
 * afterwards.
 */
#include "presentation/chase_step.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/transform.h"
#include "presentation/follow_math.h"

namespace presentation {

ChaseGoal chase_goal(const engine::Transform& camera, const engine::Transform& target, float distance, float height,
                     float heightDamping, float rotationDamping, float dt) {
    using namespace follow_math;
    const glm::vec3 at = target.position();
    const float wanted_heading = target.yaw();
    const float wanted_height = at.y + height;
    float heading = camera.yaw();
    float level = camera.position().y;
    // At rate 3 and dt 0.02 the fraction is 0.06, so a 90 degree gap closes by 5.4 degrees this
    // step.
    heading = lerp_angle(heading, wanted_heading, rotationDamping * dt);
    level = lerp(level, wanted_height, heightDamping * dt);
    // Heading only: the vehicle's pitch and roll must not tip the camera.
    const glm::quat turn = glm::angleAxis(glm::radians(heading), glm::vec3(0, 1, 0));
    const glm::vec3 offset = turn * glm::vec3(0, 0, 1) * distance;
    return {{at.x - offset.x, level, at.z - offset.z}};
}

} // namespace presentation
