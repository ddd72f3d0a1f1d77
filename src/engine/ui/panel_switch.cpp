/*
 * Shows or hides the referenced panel by setting its active flag.
 */
#include "engine/ui/panel_switch.h"

namespace engine {

void PanelSwitch::open() { panel->set_active(true); }

void PanelSwitch::close() { panel->set_active(false); }

} // namespace engine
