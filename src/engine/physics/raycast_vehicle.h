#pragma once
#include <cstddef>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace engine {

class Rigidbody;

/// One wheel of a raycast vehicle, in the chassis object's local space (+Z forward).
struct WheelSetup {
    /// Where the suspension is fixed to the chassis.
    glm::vec3 connection{0.0f};
    /// Tyre radius in metres.
    float radius = 0.4f;
    /// Suspension length at rest, in metres.
    float rest_length = 0.5f;
    /// Front wheels steer; rear wheels are driven too unless the setup says otherwise.
    bool front = false;
};

/// How a raycast vehicle rides: suspension, grip and roll. Units are those of the physics.
struct VehicleSetup {
    /// The wheels, front pair first by convention.
    std::vector<WheelSetup> wheels;
    /// Spring stiffness per unit of chassis mass.
    float suspension_stiffness = 20.0f;
    /// Damping while the spring compresses.
    float damping_compression = 2.3f;
    /// Damping while the spring extends.
    float damping_relaxation = 4.4f;
    /// Longest travel of the spring, in metres.
    float max_travel = 0.5f;
    /// Tyre grip; higher holds the road longer before sliding.
    float friction_slip = 1.8f;
    /// 1 rolls like a real body, 0 never rolls; low values keep a tall jeep on its wheels.
    float roll_influence = 0.1f;
};

/// The driver's inputs, already turned into forces by the vehicle's own model.
struct VehicleControls {
    /// Newtons at each driven wheel; negative reverses.
    float engine_force = 0.0f;
    /// Brake force at every wheel.
    float brake = 0.0f;
    /// Front wheel angle in radians; positive turns right.
    float steer = 0.0f;
    /// Which wheels the engine drives (true: all four).
    bool all_wheel_drive = true;
};

/// What the ground under one wheel gives its tyre, set for each step by the game from the ground
/// the wheel stands on.
struct WheelGrip {
    /// Share of the setup's `friction_slip` the tyre has there: 1 its own, lower slides sooner.
    float grip = 1.0f;
    /// The ground's drag on the rolling wheel as a share of the load on it (soft sand drags, a
    /// packed road barely): it slows the vehicle whether the engine pulls or not.
    float rolling_resistance = 0.0f;
};

/// What a raycast vehicle reports back after a step.
struct VehicleState {
    /// Forward speed in km/h (negative when reversing).
    float speed_kmh = 0.0f;
    /// Wheels whose ray found ground.
    int wheels_on_ground = 0;
    /// Each wheel's centre in world space, in setup order.
    std::vector<glm::vec3> wheel_positions;
    /// How much each wheel's tyre lost its grip in the last step, in setup order: 0 holding the
    /// ground, towards 1 sliding (the grip asked of it beyond what it has).
    std::vector<float> wheel_slip;
    /// The object each wheel stands on, in setup order; empty while the wheel is in the air.
    std::vector<Ref<GameObject>> wheel_ground;
    /// Where each wheel's ray met the ground in the last step, in setup order; meaningful only
    /// while the wheel stands on something.
    std::vector<glm::vec3> wheel_contact_points;
    /// The ground's up direction at each of those points.
    std::vector<glm::vec3> wheel_contact_normals;
};

/// Raycast vehicles on the physics: a chassis rigid body carried by suspension rays. The wheel
/// rays ignore triggers and the chassis itself. Ids stay valid until `remove`.
class RaycastVehicles {
  public:
    /// Owned by the physics backend.
    virtual ~RaycastVehicles() = default;
    /// Puts wheels under `chassis`; they work whenever the body takes part in the simulation.
    virtual int add(Rigidbody& chassis, const VehicleSetup& setup) = 0;
    /// Takes the wheels away.
    virtual void remove(int id) = 0;
    /// The inputs used from the next step on.
    virtual void set_controls(int id, const VehicleControls& controls) = 0;
    /// What the ground gives wheel `wheel` (setup order) from the next step on, until set again;
    /// a wheel never set has its setup's own grip and no drag.
    virtual void set_wheel_grip(int id, size_t wheel, const WheelGrip& grip) = 0;
    /// The vehicle as of the last step.
    virtual VehicleState state(int id) const = 0;
    /// The same into `into`, whose lists keep their room: read every step, it allocates nothing.
    virtual void read_state(int id, VehicleState& into) const { into = state(id); }
};

} // namespace engine
