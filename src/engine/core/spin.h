#pragma once
#include <tuple>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/reflect/type_info.h"

namespace engine {

/// Turns its object steadily about a local axis, in game time (a turntable, a display stand), so
/// it stands still while the game is paused.
class Spin : public Component {
  public:
    /// Turning speed; positive turns forward towards +X when the axis points up.
    float degrees_per_second = 20.0f;
    /// The axis in the object's own space; (0, 1, 0) turns it on the spot.
    glm::vec3 axis{0.0f, 1.0f, 0.0f};

    /// Turns by this frame's share.
    void update() override;

    /// Scene fields.
    static constexpr auto fields() {
        return std::tuple{field("degrees_per_second", &Spin::degrees_per_second), field("axis", &Spin::axis)};
    }
};

} // namespace engine
