#pragma once
#include <tuple>

#include "engine/core/component.h"
#include "engine/reflect/type_info.h"
#include "platform/driving_controls.h"

namespace vehicle {

/// The on-screen driving controls of the vehicle package. For now it only keeps the chosen type;
/// drawing and reading the controls comes with the package's driving model.
class OnScreenControls : public engine::Component, public platform::DrivingControls {
public:
    /// The type the scene stores until the game switches it (0 buttons, 2 steering wheel).
    int shown_type = platform::DrivingControls::left_right_buttons;

    /// Keeps the type; any value is taken as given, the game writes only 0 and 2.
    void set_control_type(int type) override { shown_type = type; }
    /// The type shown now.
    int control_type() const override { return shown_type; }

    /// Scene fields.
    static constexpr auto fields() { return std::tuple{engine::field("control_type", &OnScreenControls::shown_type)}; }
};

} // namespace vehicle
