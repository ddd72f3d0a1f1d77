#include "menus/menus_types.h"

#include "engine/reflect/registry.h"
#include "menus/gun_selection.h"
#include "menus/main_controller.h"
#include "menus/selectionhandler.h"
#include "menus/tutorialscript.h"

namespace menus {

void register_types(engine::Registry& registry) {
    registry.add<tutorialscript>("tutorialscript");
    registry.add<Main_Controller>("Main_Controller");
    registry.add<selectionhandler>("selectionhandler");
    registry.add<Gun_Selection>("Gun_Selection");
}

} // namespace menus
