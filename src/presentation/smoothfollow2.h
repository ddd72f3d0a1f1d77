#pragma once
#include <tuple>

#include "engine/core/component.h"
#include "engine/core/list.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/reflect/field_traits.h"
#include "engine/reflect/type_info.h"
#include "presentation/ground_clearance.h"

namespace presentation {

/// The chase camera: follows the chosen vehicle from behind and above, swinging round behind it
/// when it turns, kept inside an area of the ground, and always looking at it.
class smoothfollow2 : public engine::Component {
  public:
    /// The vehicle followed; taken from `player` every frame.
    engine::Ref<engine::Transform> target;
    /// Horizontal distance behind the vehicle.
    float distance = 10.0f;
    /// Height above the vehicle the camera eases towards.
    float height = 5.0f;
    /// Easing rate of the height, per second.
    float heightDamping = 2.0f;
    /// Easing rate of the heading, per second.
    float rotationDamping = 3.0f;
    /// One vehicle per shop item, indexed by the "vehicle" key.
    engine::List<engine::Ref<engine::Transform>> player;
    /// Where the camera may stand: x bounds world x, y bounds world z.
    engine::Rect areaLimits;
    /// Easing rate of the final move, per second.
    float moveSpeed = 5.0f;

    /// Follows after every other component has moved the vehicle.
    void late_update() override;

    /// Scene fields.
    static constexpr auto fields() {
        return std::tuple{engine::field("target", &smoothfollow2::target),
                          engine::field("distance", &smoothfollow2::distance),
                          engine::field("height", &smoothfollow2::height),
                          engine::field("heightDamping", &smoothfollow2::heightDamping),
                          engine::field("rotationDamping", &smoothfollow2::rotationDamping),
                          engine::field("player", &smoothfollow2::player),
                          engine::field("areaLimits", &smoothfollow2::areaLimits),
                          engine::field("moveSpeed", &smoothfollow2::moveSpeed)};
    }

  private:
    /// Keeps the camera over the terrain.
    GroundClearance ground_;
};

} // namespace presentation
