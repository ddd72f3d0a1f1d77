#include "backends/sdl_gl/road_builder.h"

#include <algorithm>

namespace sdl_gl {

MeshData build_road(const std::vector<glm::vec3>& waypoints, float width, float metres_per_repeat) {
    MeshData out;
    // Repeated points would give no direction; drop them first.
    std::vector<glm::vec3> points;
    for (const glm::vec3& p : waypoints)
        if (points.empty() || glm::distance(points.back(), p) > 1e-4f) points.push_back(p);
    if (points.size() < 2) return out;
    const float half = width * 0.5f;
    const float repeat = std::max(metres_per_repeat, 1e-3f);
    float along = 0.0f;
    for (size_t k = 0; k < points.size(); ++k) {
        // The direction at a waypoint averages the segments on either side, so corners mitre.
        const glm::vec3 in = k > 0 ? points[k] - points[k - 1] : points[1] - points[0];
        const glm::vec3 out_dir = k + 1 < points.size() ? points[k + 1] - points[k] : in;
        glm::vec3 flat = glm::vec3(in.x, 0, in.z) + glm::vec3(out_dir.x, 0, out_dir.z);
        if (glm::length(flat) < 1e-5f) flat = glm::vec3(out_dir.x, 0, out_dir.z);
        if (glm::length(flat) < 1e-5f) flat = {0, 0, 1};
        const glm::vec3 forward = glm::normalize(flat);
        const glm::vec3 right = glm::cross(glm::vec3(0, 1, 0), forward);
        // Widen the mitre at a bend so the road keeps its width across both segments.
        const glm::vec3 segment = glm::vec3(out_dir.x, 0, out_dir.z);
        const float along_bend = glm::length(segment) > 1e-5f ? glm::dot(forward, glm::normalize(segment)) : 1.0f;
        const float mitre = half / std::max(along_bend, 0.5f);
        if (k > 0) along += glm::distance(points[k], points[k - 1]);
        const float v = along / repeat;
        // The bank runs out and down from each edge in the edge's own colour, so the ground's
        // triangles, which lie a little under the edge, meet it in a smooth line below.
        const glm::vec3 up{0, 1, 0}, down = -up * road_bank, out_by = right * (mitre + road_bank);
        out.vertices.push_back({points[k] - out_by + down, glm::normalize(up - right), {0.0f, v}});
        out.vertices.push_back({points[k] - right * mitre, up, {0.0f, v}});
        out.vertices.push_back({points[k] + right * mitre, up, {1.0f, v}});
        out.vertices.push_back({points[k] + out_by + down, glm::normalize(up + right), {1.0f, v}});
    }
    for (uint32_t k = 0; k + 1 < static_cast<uint32_t>(points.size()); ++k)
        for (uint32_t strip = 0; strip < 3; ++strip) {
            // Left to right across, one strip at a time: the outer left bank, the road, the
            // right bank. Left point to the next left point to the next right point turns
            // counter-clockwise seen from above.
            const uint32_t l0 = 4 * k + strip, r0 = l0 + 1, l1 = l0 + 4, r1 = l0 + 5;
            out.indices.insert(out.indices.end(), {l0, l1, r1, l0, r1, r0});
        }
    return out;
}

} // namespace sdl_gl
