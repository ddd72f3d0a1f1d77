/*
 * Takes a checkpoint: sound first, then the shared sequencer moves on, and this object is
 * destroyed last.
 */
#include "level/checkpoints.h"

#include "engine/core/world.h"
#include "level/checkpoints_script.h"

namespace level {

void checkpoints::on_trigger_enter(engine::GameObject& other) {
    if (other.tag != "Player") return;
    coinsound->play();
    CheckpointsScript::instance->activenewcheck();
    world().destroy(game_object());
}

} // namespace level
