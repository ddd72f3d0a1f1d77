/*
 * Drives an endless blink with a one-second period: start restores the normal time scale, then the
 * routine toggles the indicator and restarts itself by name.
 */
#include "menus/indicatorscript.h"

#include "engine/core/world.h"

namespace menus {

void indicatorscript::start() {
    world().time().set_time_scale(1);
    start_routine("waitnewscene");
}

engine::Routine indicatorscript::waitnewscene() {
    co_await engine::wait_seconds(0.5);
    indicator->set_active(true);
    co_await engine::wait_seconds(0.5);
    indicator->set_active(false);
    start_routine("waitnewscene");
}

} // namespace menus
