#pragma once
#include <tuple>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/list.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/reflect/type_info.h"
#include "presentation/ground_clearance.h"

namespace presentation {

/// What the two chase cameras share: the vehicle chosen in the shop, followed from behind and
/// above with the heading and height easing, the camera kept over the terrain and looking at the
/// vehicle. Each camera decides where it stands from the point that easing gives.
class ChaseFollow : public engine::Component {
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
    void late_update() final;

  protected:
    /// The scene fields both cameras list first, in this order.
    static constexpr auto chase_fields() {
        using C = ChaseFollow;
        return std::tuple{engine::field("target", &C::target),
                          engine::field("distance", &C::distance),
                          engine::field("height", &C::height),
                          engine::field("heightDamping", &C::heightDamping),
                          engine::field("rotationDamping", &C::rotationDamping),
                          engine::field("player", &C::player)};
    }

  private:
    /// Where the camera stands this frame, given the point behind the vehicle the easing reached.
    virtual glm::vec3 stand_at(glm::vec3 goal, float dt) = 0;

    /// Keeps the camera over the terrain.
    GroundClearance ground_;
};

} // namespace presentation
