/*
 * Advances a component's local rotation each frame by an angle proportional to scaled frame time.
 */
#include "engine/core/spin.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace engine {

void Spin::update() {
    const float length = glm::length(axis);
    // A zero axis has no direction, and dividing by its length would give NaN.
    if (length <= 0.0f) return;
    const float step = glm::radians(degrees_per_second * static_cast<float>(world().time().delta_time()));
    Transform& t = transform();
    // Multiplying on the right turns about the object's own axis; normalising stops rounding
    // errors from building up.
    t.local_rotation = glm::normalize(t.local_rotation * glm::angleAxis(step, axis / length));
}

} // namespace engine
