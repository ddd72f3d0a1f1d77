/*
 * Logs this object's own name, not the visitor's, on a "Player" entry.
 */
#include "level/audiancescript.h"

#include "engine/core/log.h"

namespace level {

void audiancescript::on_trigger_enter(engine::GameObject& other) {
    if (other.tag != "Player") return;
    engine::log_info("audiance: Player entered '" + game_object().name + "'");
}

} // namespace level
