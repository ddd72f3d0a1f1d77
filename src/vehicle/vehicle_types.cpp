#include "vehicle/vehicle_types.h"

#include "engine/reflect/registry.h"
#include "vehicle/on_screen_controls.h"

namespace vehicle {

void register_types(engine::Registry& registry) { registry.add<OnScreenControls>("OnScreenControls"); }

} // namespace vehicle
