#pragma once
#include <tuple>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/reflect/type_info.h"

namespace engine {

/// A view of the scene from its object's transform, looking along +Z. The live camera with the
/// highest depth draws last (on top); disabling it takes it out of the frame.
class Camera : public Component {
  public:
    /// Draw order among live cameras; higher draws later.
    float depth = 0.0f;
    /// Vertical field of view in degrees, above 0 and below 180 (a projection has none outside).
    float field_of_view = 60.0f;
    /// Nearest distance drawn.
    float near_clip = 0.3f;
    /// Farthest distance drawn.
    float far_clip = 1000.0f;
    /// What fills the screen behind the scene when the scene has no sky.
    glm::vec4 clear_color{0.19f, 0.30f, 0.47f, 1.0f};

    /// Scene fields.
    static constexpr auto fields() {
        return std::tuple{field("depth", &Camera::depth),
                          field("field_of_view", &Camera::field_of_view).above(0).below(180),
                          field("near_clip", &Camera::near_clip), field("far_clip", &Camera::far_clip),
                          field("clear_color", &Camera::clear_color)};
    }
};

} // namespace engine
