/*
 * Redraws the shop card from two indexes, the shop's vehicle on show and the saved driven one, and
 * passes the confirmed name on through a static field.
 */
#include "menus/vehicle_stats.h"

#include "engine/app/prefs.h"
#include "engine/core/world.h"
#include "menus/vehicle_choice_note.h"
#include "progress/keys.h"

namespace menus {

namespace {
/// `text` set only when it differs, so the label keeps its baked glyphs.
void set_text(engine::Text& label, const std::string& text) {
    if (label.text != text) label.text = text;
}
} // namespace

void VehicleStats::update() {
    const int shown = shop->gun_index;
    const int driven = world().prefs().get_int(progress::keys::vehicle);
    set_text(*name, shop->gunsname[shown]);
    // No range check here: each rating list needs an entry for every vehicle the shop can show.
    top_speed_bar->fill_amount = top_speed[shown];
    acceleration_bar->fill_amount = acceleration[shown];
    grip_bar->fill_amount = grip[shown];
    set_text(*top_speed_value, std::to_string(top_speed_kmh[shown]) + " km/h");
    const bool owned = shop->owned(shown);
    selected_badge->set_active(owned && shown == driven);
    owned_badge->set_active(owned && shown != driven);
    for_sale_badge->set_active(!owned);
    // A saved index whose vehicle is not owned marks no chip. With 1 driven and owned and 2 on
    // show, chip 1 gets the driving mark and chip 2 the shown mark.
    for (int k = 0; k < driving_marks.size(); ++k) driving_marks[k]->set_active(k == driven && shop->owned(k));
    for (int k = 0; k < shown_marks.size(); ++k) shown_marks[k]->set_active(k == shown);
}

void VehicleStats::confirm() { VehicleChoiceNote::chosen = shop->gunsname[shop->gun_index]; }

} // namespace menus
