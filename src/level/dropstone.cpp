/*
 * Lets a held stone fall by making its rigid body non-kinematic on a "Player" entry.
 */
#include "level/dropstone.h"

#include "engine/physics/rigidbody.h"

namespace level {

void dropstone::on_trigger_enter(engine::GameObject& other) {
    if (other.tag != "Player") return;
    stone->require_component<engine::Rigidbody>().set_kinematic(false);
}

} // namespace level
