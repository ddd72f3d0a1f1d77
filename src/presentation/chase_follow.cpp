/*
 * Each frame re-picks the vehicle, eases a goal behind it, lets the subclass choose the standing
 * point from that goal, then places and aims the camera.
 */
#include "presentation/chase_follow.h"

#include "engine/app/prefs.h"
#include "engine/core/world.h"
#include "presentation/chase_step.h"
#include "progress/keys.h"

namespace presentation {

void ChaseFollow::late_update() {
    target = player[world().prefs().get_int(progress::keys::vehicle)];
    engine::Transform* t = target.get();
    if (!t) return;
    const float dt = static_cast<float>(world().time().delta_time());
    const glm::vec3 goal = chase_goal(transform(), *t, distance, height, heightDamping, rotationDamping, dt).point;
    glm::vec3 at = stand_at(goal, dt);
    // Lifted after stand_at, so area limits and easing cannot undo the clearance.
    ground_.lift(world(), game_object(), at);
    transform().set_position(at);
    transform().look_at(t->position());
}

} // namespace presentation
