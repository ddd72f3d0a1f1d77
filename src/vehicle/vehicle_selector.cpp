/*
 * Reads the stored choices once, at start, to set up vehicle, camera and controls; later store
 * changes have no effect here.
 */
#include "vehicle/vehicle_selector.h"

#include "engine/app/prefs.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace vehicle {

void VehicleSelector::start() {
    engine::Prefs& prefs = world().prefs();
    engine::GameObject& chosen = *vehicles[prefs.get_int(choice_key)];
    chosen.set_active(true);
    camera->player = engine::Ref<engine::Transform>(&chosen.transform());
    // Tested before the read, so an empty key is never looked up.
    if (OnScreenControls* c = controls.get(); c && !control_type_key.empty())
        c->set_control_type(prefs.get_int(control_type_key));
}

} // namespace vehicle
