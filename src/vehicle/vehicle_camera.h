#pragma once
#include <tuple>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/reflect/type_info.h"

namespace vehicle {

/// The vehicle package's own camera: follows the vehicle it is given from behind and above.
/// While it has none (or that one has no rigid body) it looks one up every frame: in the
/// "FreeMode" scene it asks the scene's controller which vehicle the player drives; elsewhere it
/// keeps what it has. The first frame it follows a vehicle (and whenever it is handed another) it
/// stands straight behind it at once, so the drive opens on the vehicle from behind.
class VehicleCamera : public engine::Component {
  public:
    /// The vehicle followed.
    engine::Ref<engine::Transform> player;
    /// Distance behind the vehicle.
    float distance = 9.0f;
    /// Height above it.
    float height = 3.5f;
    /// Easing rate of the position, per second.
    float follow_speed = 4.0f;
    /// The point looked at, above the vehicle's origin.
    float look_height = 1.0f;

    /// Follows after the frame's updates.
    void late_update() override;

    /// Scene fields.
    static constexpr auto fields() {
        using C = VehicleCamera;
        return std::tuple{engine::field("player", &C::player), engine::field("distance", &C::distance),
                          engine::field("height", &C::height), engine::field("follow_speed", &C::follow_speed),
                          engine::field("look_height", &C::look_height)};
    }

  private:
    /// Finds the vehicle to follow when there is none.
    void look_up();

    /// The vehicle followed last frame; another one is not eased towards but jumped to.
    engine::Ref<engine::Transform> followed_;
};

} // namespace vehicle
