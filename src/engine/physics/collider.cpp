/*
 * Forwards a collider's enabling, disabling and edits to the world's physics service.
 */
#include "engine/physics/collider.h"

#include "engine/core/world.h"
#include "engine/physics/physics_world.h"

namespace engine {

void Collider::set_trigger(bool trigger) {
    if (is_trigger == trigger) return;
    is_trigger = trigger;
    shape_changed();
}

void Collider::shape_changed() {
    // An edit made while not live goes unreported; on_enable() later passes the collider with its
    // current members.
    if (is_live()) world().physics().collider_changed(*this);
}

void Collider::on_enable() { world().physics().collider_enabled(*this); }

void Collider::on_disable() { world().physics().collider_disabled(*this); }

} // namespace engine
