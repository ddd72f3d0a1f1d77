#pragma once
#include <tuple>

#include "engine/reflect/field_traits.h"
#include "presentation/chase_follow.h"

namespace presentation {

/// The chase camera: follows the chosen vehicle from behind and above, swinging round behind it
/// when it turns, kept inside an area of the ground, and always looking at it.
class smoothfollow2 : public ChaseFollow {
  public:
    /// Where the camera may stand: x bounds world x, y bounds world z.
    engine::Rect areaLimits;
    /// Easing rate of the final move, per second.
    float moveSpeed = 5.0f;

    /// Scene fields.
    static constexpr auto fields() {
        return std::tuple_cat(chase_fields(), std::tuple{engine::field("areaLimits", &smoothfollow2::areaLimits),
                                                         engine::field("moveSpeed", &smoothfollow2::moveSpeed)});
    }

  private:
    /// The goal held inside the area, then eased towards from where the camera stands.
    glm::vec3 stand_at(glm::vec3 goal, float dt) override;
};

} // namespace presentation
