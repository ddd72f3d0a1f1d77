#pragma once
#include <tuple>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/list.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/physics/raycast_vehicle.h"
#include "engine/reflect/type_info.h"
#include "vehicle/cached_component.h"
#include "vehicle/drive_model.h"
#include "vehicle/driver_input.h"

namespace vehicle {

class GroundSurface;
class OnScreenControls;

/// Drives the vehicle it sits on: four wheels on the physics' raycast vehicle under the object's
/// rigid body, fed each physics step by the player's keyboard, gamepad and on-screen controls,
/// or by the autopilot or a script. Without raycast vehicles (the null physics) it does nothing.
class VehicleController : public engine::Component {
  public:
    /// Engine, brakes and steering, as the drive model reads them.
    Handling handling;
    /// How fast the front wheels turn to the asked angle, full lock per second.
    float steer_speed = 3.0f;
    /// Engine drives all four wheels (else the rear pair).
    bool all_wheel_drive = true;
    /// Half the distance between left and right wheels.
    float half_track = 0.85f;
    /// Front axle, metres ahead of the object's origin.
    float front_axle = 1.35f;
    /// Rear axle, metres ahead of the origin (negative: behind).
    float rear_axle = -1.3f;
    /// Height of the suspension mounts relative to the origin.
    float mount_height = -0.3f;
    /// Tyre radius.
    float wheel_radius = 0.42f;
    /// Spring length at rest; long for rough ground.
    float suspension_rest = 0.55f;
    /// Longest spring travel.
    float suspension_travel = 0.45f;
    /// Spring stiffness per unit of mass; low is soft.
    float suspension_stiffness = 18.0f;
    /// Damping while compressing.
    float damping_compression = 2.4f;
    /// Damping while extending.
    float damping_relaxation = 3.2f;
    /// Tyre grip.
    float friction_slip = 2.2f;
    /// How much the body rolls in a bend; low keeps it on its wheels.
    float roll_influence = 0.08f;

    /// The drawn wheels in set-up order (front left, front right, rear left, rear right). Each
    /// follows its suspension, the front pair turns with the steering, and all roll with the road.
    engine::List<engine::Ref<engine::Transform>> wheel_meshes;

    /// The input a script or the autopilot holds, used instead of the player's while set.
    DriverInput override_input;
    /// Whether `override_input` is in use.
    bool overridden = false;
    /// Game time when a timed override ends and the player drives again; negative: never.
    double override_until = -1.0;

    /// Puts the wheels under the body.
    void on_enable() override;
    /// Takes them away.
    void on_disable() override;
    /// Feeds the wheels before each physics step.
    void fixed_update() override;
    /// Puts the drawn wheels where the physics has them, after everything moved.
    void late_update() override;

    /// Forward speed after the last step, km/h.
    float speed_kmh() const { return state_.speed_kmh; }
    /// Wheels on the ground after the last step.
    int wheels_on_ground() const { return state_.wheels_on_ground; }
    /// The input used in the last step.
    const DriverInput& last_input() const { return last_input_; }
    /// The wheels as the last physics step before this one left them (their places, grip and the
    /// ground under them), at most a step old; empty without raycast vehicles.
    const engine::VehicleState& state() const { return state_; }
    /// The wheel set-up these fields describe.
    engine::VehicleSetup setup() const;
    /// What the ground gives each wheel now (setup order), as handed to the physics for the next
    /// step: read from the ground each wheel stood on in the last one.
    const engine::List<float>& wheel_grip() const { return wheel_grip_; }
    /// The ground's drag on each wheel now, as a share of its load.
    const engine::List<float>& wheel_rolling_resistance() const { return wheel_drag_; }
    /// The loose ground wheel `wheel` (setup order) stood on in the last step, or nullptr (in the
    /// air, on hard ground, or that ground switched off or gone since).
    const GroundSurface* loose_ground_under(size_t wheel) const;
    /// Share of that ground's spray the wheel throws where it touched it in the last step.
    float spray_under(size_t wheel) const { return wheel < wheels_.size() ? wheels_[wheel].spray : 0.0f; }
    /// Share of that ground's tracks the wheel leaves where it touched it in the last step.
    float marks_under(size_t wheel) const { return wheel < wheels_.size() ? wheels_[wheel].marks : 0.0f; }

    /// Scene fields.
    static constexpr auto fields() {
        using C = VehicleController;
        return std::tuple{engine::field("engine_force", &C::handling, &Handling::engine_force),
                          engine::field("reverse_ratio", &C::handling, &Handling::reverse_ratio),
                          engine::field("brake_force", &C::handling, &Handling::brake_force),
                          engine::field("top_speed_kmh", &C::handling, &Handling::top_speed_kmh).above(0),
                          engine::field("reverse_speed_kmh", &C::handling, &Handling::reverse_speed_kmh).above(0),
                          engine::field("max_steer_degrees", &C::handling, &Handling::max_steer_degrees),
                          engine::field("steer_at_top_speed", &C::handling, &Handling::steer_at_top_speed),
                          engine::field("steer_speed", &C::steer_speed),
                          engine::field("all_wheel_drive", &C::all_wheel_drive),
                          engine::field("half_track", &C::half_track),
                          engine::field("front_axle", &C::front_axle),
                          engine::field("rear_axle", &C::rear_axle),
                          engine::field("mount_height", &C::mount_height),
                          engine::field("wheel_radius", &C::wheel_radius),
                          engine::field("suspension_rest", &C::suspension_rest),
                          engine::field("suspension_travel", &C::suspension_travel),
                          engine::field("suspension_stiffness", &C::suspension_stiffness),
                          engine::field("damping_compression", &C::damping_compression),
                          engine::field("damping_relaxation", &C::damping_relaxation),
                          engine::field("friction_slip", &C::friction_slip),
                          engine::field("roll_influence", &C::roll_influence),
                          engine::field("wheel_meshes", &C::wheel_meshes),
                          engine::read_only("wheel_grip", &C::wheel_grip_),
                          engine::read_only("wheel_rolling_resistance", &C::wheel_drag_)};
    }

  private:
    /// The player's input from keyboard, gamepad and on-screen controls.
    DriverInput player_input();
    /// The scene's on-screen controls, found once and looked for again only now and then.
    OnScreenControls* touch_controls();
    /// Hands each wheel on the ground the grip and drag of the ground under it; a wheel in the
    /// air keeps what it had. It also notes each wheel's ground for the sound and the spray, so
    /// they read it instead of looking it up again every frame.
    void feel_ground();

    /// What one wheel found under it in the last step.
    struct WheelGround {
        /// The GroundSurface of the object it stood on, remembered from step to step.
        CachedComponent<GroundSurface> surface;
        /// Whether it stood on anything.
        bool touching = false;
        /// Share of the ground's spray thrown where it touched.
        float spray = 0.0f;
        /// Share of the ground's tracks left where it touched.
        float marks = 0.0f;
    };

    /// The physics' vehicles, while the wheels are on.
    engine::RaycastVehicles* vehicles_ = nullptr;
    /// Our vehicle's id there.
    int id_ = 0;
    /// State after the last step.
    engine::VehicleState state_;
    /// The state late_update read, kept for its lists' room.
    engine::VehicleState now_;
    /// Input used last.
    DriverInput last_input_;
    /// The on-screen controls found last.
    engine::Ref<OnScreenControls> pads_;
    /// Steps until the next search while there are none.
    int pads_search_in_ = 0;
    /// Steering as the wheels have it now, -1 to 1 (it follows the input at `steer_speed`).
    float steer_now_ = 0.0f;
    /// The front wheels' angle handed to the physics last, radians.
    float steer_radians_ = 0.0f;
    /// How far the wheels have rolled, radians.
    float roll_radians_ = 0.0f;
    /// Each drawn wheel's rotation as the scene set it (its mesh lying along the axle).
    std::vector<glm::quat> wheel_rest_;
    /// Each drawn wheel's place across the body as the scene set it.
    std::vector<float> wheel_rest_x_;
    /// See wheel_grip().
    engine::List<float> wheel_grip_;
    /// See wheel_rolling_resistance().
    engine::List<float> wheel_drag_;
    /// Each wheel's ground, setup order.
    std::vector<WheelGround> wheels_;
};

} // namespace vehicle
