/*
 * Runs in a fixed order: goal behind the vehicle, area limits, final easing, ground lift, then
 * aim. Height is therefore eased twice, once in chase_goal() and again in the final move.
 */
#include "presentation/smoothfollow2.h"

#include "engine/app/prefs.h"
#include "engine/core/world.h"
#include "presentation/chase_step.h"
#include "presentation/follow_math.h"
#include "progress/keys.h"

namespace presentation {

void smoothfollow2::late_update() {
    using namespace follow_math;
    target = player[world().prefs().get_int(progress::keys::vehicle)];
    engine::Transform* t = target.get();
    if (!t) return;
    const float dt = static_cast<float>(world().time().delta_time());
    glm::vec3 goal = chase_goal(transform(), *t, distance, height, heightDamping, rotationDamping, dt).point;
    goal.x = clamp(goal.x, areaLimits.x, areaLimits.x + areaLimits.width);
    goal.z = clamp(goal.z, areaLimits.y, areaLimits.y + areaLimits.height);
    const glm::vec3 from = transform().position();
    // At moveSpeed 5 and dt 0.02 the camera covers 0.1 of the gap; from dt 0.2 up it lands on the
    // goal without overshooting.
    const float k = clamp01(moveSpeed * dt);
    glm::vec3 at = from + (goal - from) * k;
    // Lifted after the easing, which could otherwise leave the camera below the clearance height.
    ground_.lift(world(), game_object(), at);
    transform().set_position(at);
    transform().look_at(t->position());
}

} // namespace presentation
