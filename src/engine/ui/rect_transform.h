#pragma once
#include <tuple>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/reflect/type_info.h"

namespace engine {

/// The rectangle of a UI element, relative to its parent's rectangle (or the canvas's).
/// Units are the canvas's reference pixels and y points up: anchor (0, 0) is the parent's
/// bottom-left corner, (1, 1) its top-right, and a positive anchored_position.y moves up.
/// UiSystem::screen_rect turns the result into top-left-origin screen pixels.
class RectTransform : public Component {
  public:
    /// The parent point (0..1 each) the lower-left corner is attached to.
    glm::vec2 anchor_min{0.5f, 0.5f};
    /// The parent point the upper-right corner is attached to; differing anchors stretch.
    glm::vec2 anchor_max{0.5f, 0.5f};
    /// The point of this rectangle (0..1 each) that anchored_position places.
    glm::vec2 pivot{0.5f, 0.5f};
    /// Offset of the pivot from the anchor point the pivot picks between the anchors.
    glm::vec2 anchored_position{0.0f, 0.0f};
    /// Size beyond the distance between the anchors (the plain size when they coincide).
    glm::vec2 size_delta{100.0f, 100.0f};

    /// This rectangle inside `parent`; both are (x, y of the bottom-left corner, width, height)
    /// in canvas units, y up.
    glm::vec4 rect_in(const glm::vec4& parent) const {
        const glm::vec2 origin{parent.x, parent.y};
        const glm::vec2 extent{parent.z, parent.w};
        const glm::vec2 low = origin + extent * anchor_min;
        const glm::vec2 high = origin + extent * anchor_max;
        const glm::vec2 size = high - low + size_delta;
        const glm::vec2 pivot_at = low + (high - low) * pivot + anchored_position;
        const glm::vec2 corner = pivot_at - size * pivot;
        return {corner.x, corner.y, size.x, size.y};
    }

    /// Scene fields.
    static constexpr auto fields() {
        return std::tuple{field("anchor_min", &RectTransform::anchor_min),
                          field("anchor_max", &RectTransform::anchor_max), field("pivot", &RectTransform::pivot),
                          field("anchored_position", &RectTransform::anchored_position),
                          field("size_delta", &RectTransform::size_delta)};
    }
};

} // namespace engine
