#include "engine/ui/canvas_scaler.h"

#include <algorithm>
#include <cmath>

namespace engine {

float CanvasScaler::scale_factor(glm::vec2 screen) const {
    if (screen.x <= 0 || screen.y <= 0 || reference_resolution.x <= 0 || reference_resolution.y <= 0) return 1.0f;
    const float width_ratio = screen.x / reference_resolution.x;
    const float height_ratio = screen.y / reference_resolution.y;
    if (screen_match_mode == expand_mode) return std::min(width_ratio, height_ratio);
    // Blending in log space makes 0.5 the geometric mean: on a screen twice as wide and half as
    // tall as the reference, the layout keeps its size instead of growing.
    const float match = std::clamp(match_width_or_height, 0.0f, 1.0f);
    const float log_scale = (1.0f - match) * std::log2(width_ratio) + match * std::log2(height_ratio);
    return std::exp2(log_scale);
}

} // namespace engine
