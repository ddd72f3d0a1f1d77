/*
 * Ties the level components to the strings that scene data names them by, and restores their
 * class-wide state between runs. A new component needs a line in the first function, and one with
 * static members needs a reset in the second.
 */
#include "level/level_types.h"

#include "engine/reflect/registry.h"
#include "level/audiancecreater.h"
#include "level/audiancescript.h"
#include "level/checkpoints.h"
#include "level/checkpoints_script.h"
#include "level/controller_script.h"
#include "level/desert_mode_script.h"
#include "level/dropstone.h"
#include "level/free_mode.h"
#include "level/free_mode_player.h"
#include "level/level_result.h"
#include "level/mode_two_scripts.h"
#include "level/mountain_mode_script.h"
#include "level/player_contact.h"

namespace level {

namespace {
// The flags are static members of a class template, so each mode's controller has its own set and
// needs its own call. failfalg starts true because it means armed, not failed.
template <class Controller> void reset_flags() {
    Controller::failfalg = true;
    Controller::comflag = false;
    Controller::flagtrueonce = false;
}
} // namespace

void register_types(engine::Registry& registry) {
    registry.add<Controller_Script>("Controller_Script");
    registry.add<ModeTwo_Scripts>("ModeTwo_Scripts");
    registry.add<DesertMode_Script>("DesertMode_Script");
    registry.add<MountainMode_Script>("MountainMode_Script");
    registry.add<playerscritp>("playerscritp");
    registry.add<Playermode2script>("Playermode2script");
    registry.add<DesertPlayer_Script>("DesertPlayer_Script");
    registry.add<MountainPlayer_Script>("MountainPlayer_Script");
    registry.add<CheckpointsScript>("CheckpointsScript");
    registry.add<checkpoints>("checkpoints");
    registry.add<dropstone>("dropstone");
    registry.add<audiancecreater>("audiancecreater");
    registry.add<audiancescript>("audiancescript");
    registry.add<FreeMode>("FreeMode");
    registry.add<FreeModePlayer>("FreeModePlayer");
    registry.add<LevelResult>("LevelResult");
}

// A further mode's controller has to be added here too, or its flags would carry over.
void reset_statics() {
    reset_flags<Controller_Script>();
    reset_flags<ModeTwo_Scripts>();
    reset_flags<DesertMode_Script>();
    reset_flags<MountainMode_Script>();
    CheckpointsScript::instance.reset();
}

} // namespace level
