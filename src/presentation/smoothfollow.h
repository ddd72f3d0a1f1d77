#pragma once
#include <tuple>

#include "engine/core/component.h"
#include "engine/core/list.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/reflect/type_info.h"
#include "presentation/ground_clearance.h"

namespace presentation {

/// The simple chase camera: the same heading and height easing as `smoothfollow2`, but it
/// stands exactly at the point behind the vehicle, with no area limits and no final easing.
class smoothfollow : public engine::Component {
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

    /// Follows after every other component has moved the vehicle.
    void late_update() override;

    /// Scene fields.
    static constexpr auto fields() {
        return std::tuple{engine::field("target", &smoothfollow::target),
                          engine::field("distance", &smoothfollow::distance),
                          engine::field("height", &smoothfollow::height),
                          engine::field("heightDamping", &smoothfollow::heightDamping),
                          engine::field("rotationDamping", &smoothfollow::rotationDamping),
                          engine::field("player", &smoothfollow::player)};
    }

  private:
    /// Keeps the camera over the terrain.
    GroundClearance ground_;
};

} // namespace presentation
