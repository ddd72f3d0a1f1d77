#include "menus/selectionhandler.h"

#include "engine/ui/button.h"

namespace menus {

namespace {
// The carousel's last position; panels beyond it are never shown.
constexpr int last_position = 2;
} // namespace

void selectionhandler::start() { allpannels[counter]->set_active(true); }

void selectionhandler::set_interactable(const engine::Ref<engine::GameObject>& holder, bool interactable) {
    holder->require_component<engine::Button>().interactable = interactable;
}

void selectionhandler::rightbtnmethod() {
    btnclick->play();
    allpannels[counter]->set_active(false);
    // Arriving at the end leaves the button pressable: only a press past it greys it out.
    if (counter < last_position) {
        ++counter;
        if (counter == 1) set_interactable(leftbtn, true);
    } else {
        set_interactable(rightbtn, false);
    }
    allpannels[counter]->set_active(true);
}

void selectionhandler::leftbtnmethod() {
    btnclick->play();
    allpannels[counter]->set_active(false);
    if (counter > 0) {
        --counter;
        if (counter == 1) set_interactable(rightbtn, true);
    } else {
        set_interactable(leftbtn, false);
    }
    allpannels[counter]->set_active(true);
}

} // namespace menus
