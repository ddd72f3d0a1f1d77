#include "vehicle/water_drag.h"

#include <algorithm>

namespace vehicle {

namespace {
// A film of water this deep only wets the tread.
constexpr float film = 0.03f;
} // namespace

float water_drag(float depth) {
    const float t = std::clamp((depth - film) / (water_depth_full - film), 0.0f, 1.0f);
    // Slow to start (the tread parts shallow water easily), steep through the wheels' height.
    return water_drag_deepest * t * (0.35f + 0.65f * t);
}

} // namespace vehicle
