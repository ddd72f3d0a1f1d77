/*
 * Pure lookups that turn an ad's size kind and position into pixels and an anchor, with a fallback
 * after each switch for values outside the listed cases.
 */
#include "backends/adnet/banner_layout.h"

#include <algorithm>
#include <cmath>

namespace adnet {

glm::ivec2 banner_pixels(platform::AdSize size, glm::ivec2 screen) {
    using Kind = platform::AdSize::Kind;
    switch (size.kind) {
    case Kind::standard: return {320, 50};
    case Kind::medium_rectangle: return {300, 250};
    case Kind::anchored_adaptive: {
        const int width = size.width == platform::AdSize::full_width ? screen.x : std::min(size.width, screen.x);
        // Keeps the standard banner's shape, but never taller than 90 or than 15% of the screen,
        // and never lower than the standard banner.
        const int cap = std::max(50, std::min(90, static_cast<int>(std::lround(screen.y * 0.15))));
        // The cap is at least 50, as clamp needs ordered bounds. On a 360x640 screen at full width
        // the cap is 90 and 360 * 50 / 320 = 56.25 gives 360x56; a width of 1920 on a 1080-high
        // screen stops at 90.
        const int height = std::clamp(static_cast<int>(std::lround(width * 50.0 / 320.0)), 50, cap);
        return {width, height};
    }
    // The limits are inclusive: a height of 400 gives 32, and 720 gives 50.
    case Kind::smart: return {screen.x, screen.y <= 400 ? 32 : screen.y <= 720 ? 50 : 90};
    }
    return {320, 50};
}

glm::vec2 banner_anchor(platform::AdPosition position) {
    using P = platform::AdPosition;
    switch (position) {
    case P::Top: return {0.5f, 1.0f};
    case P::Bottom: return {0.5f, 0.0f};
    case P::TopLeft: return {0.0f, 1.0f};
    case P::TopRight: return {1.0f, 1.0f};
    case P::BottomLeft: return {0.0f, 0.0f};
    case P::BottomRight: return {1.0f, 0.0f};
    case P::Center: return {0.5f, 0.5f};
    }
    return {0.5f, 0.5f};
}

} // namespace adnet
