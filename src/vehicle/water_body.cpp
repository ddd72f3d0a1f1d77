/*
 * Tells how far below a level, turnable rectangle of water a world point lies.
 */
#include "vehicle/water_body.h"

#include <cmath>

#include "engine/core/transform.h"

namespace vehicle {

float WaterBody::depth_at(const glm::vec3& at) const {
    const engine::Transform& frame = transform();
    const glm::vec3 surface = frame.position();
    const glm::vec3 local = frame.inverse_transform_point(at);
    // The test runs in the object's own axes: a `size` of 10 by 10 covers -5 to 5, edges included.
    if (std::abs(local.x) > size.x * 0.5f || std::abs(local.z) > size.y * 0.5f) return 0.0f;
    return std::max(surface.y - at.y, 0.0f);
}

} // namespace vehicle
