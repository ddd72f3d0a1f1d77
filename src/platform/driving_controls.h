#pragma once

namespace platform {

/// The vehicle package's on-screen driving controls, as the game switches them. The type is the
/// saved "ControllType" value: 0 = left/right buttons, 2 = steering wheel.
class DrivingControls {
  public:
    /// Left/right buttons.
    static constexpr int left_right_buttons = 0;
    /// Steering wheel.
    static constexpr int steering_wheel = 2;

    /// Controls are owned by their object; deleting through the interface is allowed.
    virtual ~DrivingControls() = default;
    /// Shows the controls of that type from now on.
    virtual void set_control_type(int type) = 0;
    /// The type shown now.
    virtual int control_type() const = 0;
};

} // namespace platform
