/*
 * Ties the vehicle package's component classes to the string names the registry lists them under;
 * the one function fills the registry it is given and keeps no state of its own.
 */
#include "vehicle/vehicle_types.h"

#include "engine/reflect/registry.h"
#include "vehicle/autopilot.h"
#include "vehicle/body_sway.h"
#include "vehicle/ground_surface.h"
#include "vehicle/on_screen_controls.h"
#include "vehicle/vehicle_camera.h"
#include "vehicle/vehicle_controller.h"
#include "vehicle/vehicle_recovery.h"
#include "vehicle/vehicle_route.h"
#include "vehicle/vehicle_selector.h"
#include "vehicle/vehicle_sound.h"
#include "vehicle/water_body.h"
#include "vehicle/water_wading.h"
#include "vehicle/wheel_spray.h"
#include "vehicle/wheel_tracks.h"

namespace vehicle {

// Each name is a literal, not derived from its type, so renaming a class leaves its registered
// name as it was, while editing a string stops scene data that uses the old name from matching.
void register_types(engine::Registry& registry) {
    registry.add<OnScreenControls>("OnScreenControls");
    registry.add<VehicleController>("VehicleController");
    registry.add<VehicleRoute>("VehicleRoute");
    registry.add<VehicleCamera>("VehicleCamera");
    registry.add<Autopilot>("Autopilot");
    registry.add<VehicleSelector>("VehicleSelector");
    registry.add<VehicleRecovery>("VehicleRecovery");
    registry.add<VehicleSound>("VehicleSound");
    registry.add<WheelSpray>("WheelSpray");
    registry.add<BodySway>("BodySway");
    registry.add<WheelTracks>("WheelTracks");
    registry.add<GroundSurface>("GroundSurface");
    registry.add<WaterBody>("WaterBody");
    registry.add<WaterWading>("WaterWading");
}

} // namespace vehicle
