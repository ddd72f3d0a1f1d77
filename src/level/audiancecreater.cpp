/*
 * Reveals the listed scene objects when something tagged "Player" enters the trigger.
 */
#include "level/audiancecreater.h"

namespace level {

void audiancecreater::on_trigger_enter(engine::GameObject& other) {
    if (other.tag != "Player") return;
    for (engine::Ref<engine::GameObject>& person : people) person->set_active(true);
}

} // namespace level
