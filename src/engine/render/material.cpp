/*
 * Weighs a material's second texture by turning its height and slope ranges into linear ramps and
 * taking the larger.
 */
#include "engine/render/material.h"

#include <algorithm>

namespace engine {

glm::vec2 blend_ramp(float from, float to) {
    if (to == from) return {0.0f, -1.0f};
    const float rate = 1.0f / (to - from);
    // From 2 to 6 gives {0.25, -0.5}, so a height of 4 weighs 0.5.
    return {rate, -from * rate};
}

float blend_weight(const Material& material, float height, float slope) {
    if (material.blend_texture.empty()) return 0.0f;
    const glm::vec4& b = material.blend;
    const glm::vec2 by_height = blend_ramp(b.x, b.y);
    const glm::vec2 by_slope = blend_ramp(b.z, b.w);
    return std::clamp(std::max(height * by_height.x + by_height.y, slope * by_slope.x + by_slope.y), 0.0f, 1.0f);
}

} // namespace engine
