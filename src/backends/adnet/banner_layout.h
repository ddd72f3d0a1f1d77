#pragma once
#include <glm/glm.hpp>

#include "platform/ad_types.h"

namespace adnet {

/// A banner's size in screen pixels for that size kind on a screen of `screen` pixels:
/// 320x50 standard, 300x250 medium rectangle, adaptive and smart sizes from the screen.
glm::ivec2 banner_pixels(platform::AdSize size, glm::ivec2 screen);

/// Anchor point (and pivot) of a position on the screen, y up: Top is (0.5, 1).
glm::vec2 banner_anchor(platform::AdPosition position);

} // namespace adnet
