/*
 * Turns the name left in the static chosen into a timed note, clearing it so it shows once.
 */
#include "menus/vehicle_choice_note.h"

namespace menus {

void VehicleChoiceNote::start() {
    if (chosen.empty()) return;
    text->text = chosen + " SELECTED";
    chosen.clear();
    note->set_active(true);
    start_routine(fade());
}

engine::Routine VehicleChoiceNote::fade() {
    co_await engine::wait_seconds(seconds);
    note->set_active(false);
}

} // namespace menus
