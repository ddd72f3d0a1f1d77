#pragma once

#include "presentation/chase_follow.h"

namespace presentation {

/// The simple chase camera: the same heading and height easing as `smoothfollow2`, but it
/// stands exactly at the point behind the vehicle, with no area limits and no final easing.
class smoothfollow : public ChaseFollow {
  public:
    /// Scene fields.
    static constexpr auto fields() { return chase_fields(); }

  private:
    glm::vec3 stand_at(glm::vec3 goal, float dt) override;
};

} // namespace presentation
