#include "level/checkpoints_script.h"

#include "engine/core/world.h"

namespace level {

void CheckpointsScript::awake() {
    // The previous scene's sequencer is gone by now, so its handle already reads as empty.
    if (!instance) instance = engine::Ref<CheckpointsScript>(this);
}

void CheckpointsScript::start() { allcheckpoints[counter]->set_active(true); }

void CheckpointsScript::activenewcheck() {
    if (counter < allcheckpoints.size() - 1)
        ++counter;
    else
        world().destroy(game_object());
    // After the last take this re-activates the checkpoint being taken, which removes itself.
    allcheckpoints[counter]->set_active(true);
}

} // namespace level
