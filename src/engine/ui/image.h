#pragma once
#include <tuple>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/reflect/type_info.h"
#include "engine/ui/sprite.h"

namespace engine {

/// A coloured rectangle, or a sprite tinted by the colour, filling its object's rectangle.
class Image : public Component {
  public:
    /// Tint (or the flat colour without a sprite); alpha 0 makes an invisible hit area.
    glm::vec4 color{1.0f};
    /// The picture; empty draws the plain colour.
    Ref<Sprite> sprite;
    /// Receives pointers, and so blocks what lies below it.
    bool raycast_target = true;
    /// Share of the width drawn from the left edge, 0 to 1 (progress bars).
    float fill_amount = 1.0f;

    /// Scene fields.
    static constexpr auto fields() {
        return std::tuple{field("color", &Image::color), field("sprite", &Image::sprite),
                          field("raycast_target", &Image::raycast_target),
                          field("fill_amount", &Image::fill_amount)};
    }
};

} // namespace engine
