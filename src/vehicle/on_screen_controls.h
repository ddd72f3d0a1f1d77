#pragma once
#include <tuple>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/reflect/type_info.h"
#include "platform/driving_controls.h"
#include "vehicle/driver_input.h"

namespace vehicle {

/// The on-screen driving controls on a canvas: an accelerator and a brake pedal, and either
/// left and right buttons (type 0) or a steering wheel turned with a finger (type 2). Any finger
/// held on a control works it; the vehicle reads the result each physics step.
class OnScreenControls : public engine::Component, public platform::DrivingControls {
  public:
    /// The type the scene stores until the game switches it (0 buttons, 2 steering wheel).
    int shown_type = platform::DrivingControls::left_right_buttons;
    /// Steer-left button (type 0).
    engine::Ref<engine::GameObject> left;
    /// Steer-right button (type 0).
    engine::Ref<engine::GameObject> right;
    /// The steering wheel (type 2).
    engine::Ref<engine::GameObject> wheel;
    /// Accelerator pedal.
    engine::Ref<engine::GameObject> accelerator;
    /// Brake pedal; held while stopped it reverses.
    engine::Ref<engine::GameObject> brake;
    /// Degrees the wheel turns for full lock.
    float wheel_lock_degrees = 120.0f;

    /// Shows the controls of that type; any value is kept, only 2 shows the wheel.
    void set_control_type(int type) override;
    /// The type shown now.
    int control_type() const override { return shown_type; }
    /// Shows the stored type's controls.
    void on_enable() override;
    /// The driver's input from the fingers held on the controls now.
    DriverInput input() const;

    /// Scene fields.
    static constexpr auto fields() {
        using C = OnScreenControls;
        return std::tuple{engine::field("control_type", &C::shown_type),
                          engine::field("left", &C::left),
                          engine::field("right", &C::right),
                          engine::field("wheel", &C::wheel),
                          engine::field("accelerator", &C::accelerator),
                          engine::field("brake", &C::brake),
                          engine::field("wheel_lock_degrees", &C::wheel_lock_degrees)};
    }

  private:
    /// Shows or hides the steering controls of the current type.
    void show_type();
};

} // namespace vehicle
