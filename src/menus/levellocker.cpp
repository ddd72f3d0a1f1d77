#include "menus/levellocker.h"

#include "engine/app/prefs.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"

namespace menus {

void levellocker::update() {
    // The counter is read afresh for every button, so a change written mid-pass counts at once.
    for (int i = 0; i < All_levelbtns.size() && i <= world().prefs().get_int(playerprename); ++i) {
        engine::GameObject& button = *All_levelbtns[i];
        button.child(0).set_active(false);
        button.require_component<engine::Button>().interactable = true;
    }
}

} // namespace menus
