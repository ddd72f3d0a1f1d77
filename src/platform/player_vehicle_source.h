#pragma once

namespace engine {
class Transform;
}

namespace platform {

/// A scene controller that knows which vehicle the player drives, for the vehicle package's
/// camera to find (free drive's controller answers with the vehicle it activated).
class PlayerVehicleSource {
  public:
    /// Implemented by components; deleting through the interface is allowed.
    virtual ~PlayerVehicleSource() = default;
    /// The vehicle the player drives now, or nullptr.
    virtual engine::Transform* player_vehicle() = 0;
};

} // namespace platform
