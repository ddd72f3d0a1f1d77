#pragma once
#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

/// True when every item is a finite number: no NaN, no infinity.
template <int N> bool is_finite(const glm::vec<N, float, glm::defaultp>& v) {
    for (int k = 0; k < N; ++k)
        if (!std::isfinite(v[k])) return false;
    return true;
}
/// True when every part of the rotation is a finite number.
inline bool is_finite(const glm::quat& q) { return is_finite(glm::vec4(q.x, q.y, q.z, q.w)); }

} // namespace engine
