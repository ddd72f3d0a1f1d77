#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace vehicle {

/// A drawn wheel's place and turn in the vehicle's own space.
struct WheelPose {
    /// The wheel's centre.
    glm::vec3 position{0.0f};
    /// Its rotation: the scene's own, rolled about the axle, then steered.
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

/// Where a drawn wheel goes for the physics' wheel centre `centre` (in the vehicle's space): up and
/// down and along with the suspension, across at `rest_x` (the scene's place, which may sit a
/// little wider than the tyre's contact so the wheel shows outside the body), rolled forward by
/// `roll_radians` from `rest` (the scene's rotation, its mesh lying along the axle) and, for a
/// front wheel, turned right by `steer_radians`.
WheelPose wheel_pose(const glm::vec3& centre, float rest_x, const glm::quat& rest, bool front, float steer_radians,
                     float roll_radians);

} // namespace vehicle
