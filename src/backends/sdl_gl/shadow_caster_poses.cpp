#include "backends/sdl_gl/shadow_caster_poses.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "backends/sdl_gl/gpu_mesh.h"

namespace sdl_gl {

float ShadowCasterPoses::largest_move(const std::vector<CasterPose>& now) const {
    if (now.size() != poses_.size()) return std::numeric_limits<float>::infinity();
    float largest = 0.0f;
    for (size_t k = 0; k < now.size(); ++k) {
        const CasterPose& a = poses_[k];
        const CasterPose& b = now[k];
        if (a.mesh != b.mesh) return std::numeric_limits<float>::infinity();
        // A vertex p moves by (B - A) p: at most the change of the translation plus the change
        // of the linear part (its Frobenius norm bounds the operator norm) times the farthest
        // vertex's distance from the mesh's origin.
        const float reach = glm::length(b.mesh->bound_centre()) + b.mesh->bound_radius();
        float linear = 0.0f;
        for (int c = 0; c < 3; ++c) {
            const glm::vec3 d = glm::vec3(b.model[c]) - glm::vec3(a.model[c]);
            linear += glm::dot(d, d);
        }
        const float move = glm::length(glm::vec3(b.model[3]) - glm::vec3(a.model[3])) + std::sqrt(linear) * reach;
        largest = std::max(largest, move);
    }
    return largest;
}

} // namespace sdl_gl
