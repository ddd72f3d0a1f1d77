/*
 * Connects the menu components to the engine by name and restores their class-wide values.
 * Registration pairs each type with the text that scene data uses for it, while the reset touches
 * only static members, which outlive any single component.
 */
#include "menus/menus_types.h"

#include "engine/reflect/registry.h"
#include "menus/dont_destroy.h"
#include "menus/gun_selection.h"
#include "menus/indicatorscript.h"
#include "menus/level_cards.h"
#include "menus/level_controller.h"
#include "menus/levellocker.h"
#include "menus/main_controller.h"
#include "menus/main_mode.h"
#include "menus/mode_controller.h"
#include "menus/place_progress.h"
#include "menus/selectionhandler.h"
#include "menus/splashcontroller.h"
#include "menus/tutorialscript.h"
#include "menus/vehicle_choice_note.h"
#include "menus/vehicle_stats.h"

namespace menus {

// The text is independent of the C++ name: renaming a class must leave its string alone, or scene
// data naming it no longer matches.
void register_types(engine::Registry& registry) {
    registry.add<tutorialscript>("tutorialscript");
    registry.add<splashcontroller>("splashcontroller");
    registry.add<indicatorscript>("indicatorscript");
    registry.add<DontDestroy>("DontDestroy");
    registry.add<Main_Controller>("Main_Controller");
    registry.add<selectionhandler>("selectionhandler");
    registry.add<Gun_Selection>("Gun_Selection");
    registry.add<MainMode>("MainMode");
    registry.add<Mode_Controller>("Mode_Controller");
    registry.add<level_Controller>("level_Controller");
    registry.add<levellocker>("levellocker");
    registry.add<VehicleStats>("VehicleStats");
    registry.add<VehicleChoiceNote>("VehicleChoiceNote");
    registry.add<LevelCards>("LevelCards");
    registry.add<PlaceProgress>("PlaceProgress");
}

void reset_statics() {
    splashcontroller::instance.reset();
    // Matches the member's declared initial value, though the mode screen's start-up block later
    // sets it to true.
    MainMode::isDay = false;
    VehicleChoiceNote::chosen.clear();
}

} // namespace menus
