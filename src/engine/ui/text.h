#pragma once
#include <array>
#include <string>
#include <string_view>
#include <tuple>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/reflect/named_enum.h"
#include "engine/reflect/type_info.h"

namespace engine {

/// Where a line of text sits across its rectangle; vertically it is always centred.
enum class TextAlignment { left, center, right };

/// Scene words of the alignments.
template <> struct EnumNames<TextAlignment> {
    /// In the enum's order.
    static constexpr std::array<std::string_view, 3> names{"left", "center", "right"};
};

/// A label drawn inside its object's rectangle.
class Text : public Component {
  public:
    /// What it says; "\n" breaks lines.
    std::string text;
    /// Glyph height in canvas units, above 0.
    int font_size = 14;
    /// Its colour.
    glm::vec4 color{0.196f, 0.196f, 0.196f, 1.0f};
    /// Horizontal placement.
    TextAlignment alignment = TextAlignment::left;
    /// Labels let pointers through to the button below unless asked otherwise.
    bool raycast_target = false;
    /// Draws smaller than font_size when the text would overflow its rectangle, so a label never
    /// spills out of its button on a narrow layout or in a longer wording.
    bool shrink_to_fit = true;
    /// A soft drop shadow under the glyphs (titles); alpha 0 draws none.
    glm::vec4 shadow_color{0.0f};
    /// Where the shadow falls, in canvas units (y up, like RectTransform: negative is down).
    glm::vec2 shadow_offset{2.0f, -3.0f};

    /// Scene fields.
    static constexpr auto fields() {
        return std::tuple{field("text", &Text::text),
                          field("font_size", &Text::font_size).above(0),
                          field("color", &Text::color),
                          field("alignment", &Text::alignment),
                          field("raycast_target", &Text::raycast_target),
                          field("shrink_to_fit", &Text::shrink_to_fit),
                          field("shadow_color", &Text::shadow_color),
                          field("shadow_offset", &Text::shadow_offset)};
    }
};

} // namespace engine
