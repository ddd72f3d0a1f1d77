/*
 * Fills a place's card once, at start, from the stored level records.
 */
#include "menus/place_progress.h"

#include "engine/core/world.h"
#include "progress/level_records.h"

namespace menus {

void PlaceProgress::start() {
    const progress::ModeNumber number = progress::scene_mode(mode, "PlaceProgress");
    const int done = progress::LevelRecords(world().prefs()).done_count(number, levels);
    count->text = std::to_string(done) + " of " + std::to_string(levels);
    // The casts avoid integer division: 3 of 10 gives 0.3, and zero levels gives an empty bar.
    bar->fill_amount = levels > 0 ? static_cast<float>(done) / static_cast<float>(levels) : 0.0f;
}

} // namespace menus
