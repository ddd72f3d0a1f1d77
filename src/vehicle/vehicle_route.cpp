#include "vehicle/vehicle_route.h"

#include <algorithm>

namespace vehicle {

bool VehicleRoute::on_road(glm::vec3 point) const {
    const float half = road_width * 0.5f;
    const float reach = half * half;
    const glm::vec2 p(point.x, point.z);
    for (int i = 0; i < points.size(); ++i) {
        const glm::vec2 a(points[i].x, points[i].z);
        const glm::vec2 b = i + 1 < points.size() ? glm::vec2(points[i + 1].x, points[i + 1].z) : a;
        const glm::vec2 ab = b - a;
        const float length2 = glm::dot(ab, ab);
        const float t = length2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / length2, 0.0f, 1.0f) : 0.0f;
        const glm::vec2 off = p - (a + ab * t);
        if (glm::dot(off, off) <= reach) return true;
    }
    return false;
}

} // namespace vehicle
