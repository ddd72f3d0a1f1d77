/*
 * Clamps the goal before easing, leaving its height unbounded.
 */
#include "presentation/smoothfollow2.h"

#include "presentation/follow_math.h"

namespace presentation {

glm::vec3 smoothfollow2::stand_at(glm::vec3 goal, float dt) {
    using namespace follow_math;
    goal.x = clamp(goal.x, areaLimits.x, areaLimits.x + areaLimits.width);
    goal.z = clamp(goal.z, areaLimits.y, areaLimits.y + areaLimits.height);
    const glm::vec3 from = transform().position();
    // At moveSpeed 5, a dt of 0.02 covers a tenth of the remaining way; from 0.2 up the camera
    // lands on the goal.
    return from + (goal - from) * clamp01(moveSpeed * dt);
}

} // namespace presentation
