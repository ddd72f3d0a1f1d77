/*
 * Passes check_analytics() a callback that sends the event, so a failed dependency check sends
 * nothing.
 */
#include "ads/fire_base_custom_script.h"

#include "ads/analytics_check.h"
#include "engine/core/log.h"

namespace ads {

void FireBaseCustomScript::start() {
    check_analytics(world(), [](platform::Analytics& sdk) {
        sdk.default_app();
        engine::log_info("Dependicies Found");
        sdk.log_event("Game_Started", {});
    });
}

} // namespace ads
