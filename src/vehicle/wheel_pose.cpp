/*
 * Builds a drawn wheel's position and rotation from suspension, roll and steering.
 */
#include "vehicle/wheel_pose.h"

namespace vehicle {

WheelPose wheel_pose(const glm::vec3& centre, float rest_x, const glm::quat& rest, bool front, float steer_radians,
                     float roll_radians) {
    const glm::quat roll = glm::angleAxis(roll_radians, glm::vec3(1, 0, 0));
    const glm::quat steer = front ? glm::angleAxis(steer_radians, glm::vec3(0, 1, 0)) : glm::quat(1, 0, 0, 0);
    // The rightmost turn applies first; steering before rolling would spin a steered wheel about
    // the vehicle's x axis instead of its own axle.
    return {{rest_x, centre.y, centre.z}, steer * roll * rest};
}

} // namespace vehicle
