#pragma once
#include <tuple>

#include "engine/core/component.h"
#include "engine/core/live_lookup.h"
#include "engine/core/ref.h"
#include "engine/reflect/type_info.h"
#include "vehicle/driver_input.h"
#include "vehicle/vehicle_controller.h"
#include "vehicle/vehicle_route.h"

namespace vehicle {


/// Drives the active vehicle along the active level's route with the inputs a player has: it
/// steers at a point ahead on the line, slows for bends, and backs off whatever it is stuck on.
/// For tests and demos; it takes over the vehicle while live and hands it back when it stops.
class Autopilot : public engine::Component {
  public:
    /// Metres ahead on the line the vehicle steers at, at walking pace.
    float look_ahead = 7.0f;
    /// Extra metres of look-ahead per metre per second of speed.
    float look_ahead_per_speed = 0.35f;
    /// Steering angle error, degrees, that asks for full lock.
    float full_lock_degrees = 30.0f;

    /// Drives one step.
    void fixed_update() override;
    /// Hands the vehicle back to the player.
    void on_disable() override;

    /// The input for a vehicle at `position` facing `forward` at `speed_kmh` on `route`; `progress`
    /// is the index of the route point reached so far, kept between calls.
    static DriverInput steer_along(const VehicleRoute& route, glm::vec3 position, glm::vec3 forward,
                                   float speed_kmh, int& progress, float look_ahead, float look_ahead_per_speed,
                                   float full_lock_degrees);

    /// Scene fields.
    static constexpr auto fields() {
        return std::tuple{engine::field("look_ahead", &Autopilot::look_ahead),
                          engine::field("look_ahead_per_speed", &Autopilot::look_ahead_per_speed),
                          engine::field("full_lock_degrees", &Autopilot::full_lock_degrees)};
    }

  private:
    /// The active vehicle and route, kept between steps: each is a walk over the whole scene.
    engine::LiveLookup<VehicleController> find_car_;
    engine::LiveLookup<VehicleRoute> find_route_;
    /// The vehicle driven last step.
    engine::Ref<VehicleController> driven_;
    /// The route followed last step.
    engine::Ref<VehicleRoute> route_;
    /// Route points passed.
    int progress_ = 0;
    /// Seconds spent not moving while asking to.
    float stuck_for_ = 0.0f;
    /// Seconds left of backing off.
    float backing_for_ = 0.0f;
    /// Which way to turn while backing off.
    float backing_steer_ = 0.0f;
};

} // namespace vehicle
