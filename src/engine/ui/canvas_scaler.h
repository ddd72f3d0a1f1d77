#pragma once
#include <tuple>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/reflect/type_info.h"

namespace engine {

/// Sizes a canvas's layout to the screen, so a menu authored for one resolution fits others.
/// It sits on the Canvas's object; without one a canvas unit is one screen pixel.
class CanvasScaler : public Component {
  public:
    /// screen_match_mode: follow the width, the height or a blend of both.
    static constexpr int match_width_or_height_mode = 0;
    /// screen_match_mode: scale down until the whole reference resolution fits.
    static constexpr int expand_mode = 1;

    /// The resolution the layout was authored for, in canvas units; above 0 (it divides the screen).
    glm::vec2 reference_resolution{1280.0f, 720.0f};
    /// 0 matches width or height, 1 expands; other values behave as 0.
    int screen_match_mode = match_width_or_height_mode;
    /// In mode 0: 0 follows the width, 1 the height, values between blend logarithmically.
    float match_width_or_height = 0.0f;

    /// Screen pixels per canvas unit on a screen of that size.
    float scale_factor(glm::vec2 screen) const;

    /// Scene fields.
    static constexpr auto fields() {
        return std::tuple{field("reference_resolution", &CanvasScaler::reference_resolution).above(0),
                          field("screen_match_mode", &CanvasScaler::screen_match_mode),
                          field("match_width_or_height", &CanvasScaler::match_width_or_height)};
    }
};

} // namespace engine
