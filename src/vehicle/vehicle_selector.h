#pragma once
#include <string>
#include <tuple>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/list.h"
#include "engine/core/ref.h"
#include "engine/reflect/type_info.h"
#include "vehicle/on_screen_controls.h"
#include "vehicle/vehicle_camera.h"

namespace vehicle {

/// For a scene that only lets the player drive: when it starts, activates the vehicle a stored
/// choice names, gives it to the package's camera and shows the on-screen controls of the stored
/// control type. The scene names the store keys, so the package knows nothing of the game's.
class VehicleSelector : public engine::Component {
  public:
    /// The vehicles to choose from, all inactive in the scene, indexed by the stored choice.
    engine::List<engine::Ref<engine::GameObject>> vehicles;
    /// The store key holding the chosen index.
    std::string choice_key;
    /// The camera that follows the chosen vehicle.
    engine::Ref<VehicleCamera> camera;
    /// The on-screen controls, switched to the stored type; unset leaves them as the scene has them.
    engine::Ref<OnScreenControls> controls;
    /// The store key holding the control type; empty leaves the controls as the scene has them.
    std::string control_type_key;

    /// Activates the chosen vehicle and hands it to the camera; an index outside `vehicles` is a
    /// configuration error.
    void start() override;

    /// Scene fields.
    static constexpr auto fields() {
        using C = VehicleSelector;
        return std::tuple{engine::field("vehicles", &C::vehicles), engine::field("choice_key", &C::choice_key),
                          engine::field("camera", &C::camera), engine::field("controls", &C::controls),
                          engine::field("control_type_key", &C::control_type_key)};
    }
};

} // namespace vehicle
