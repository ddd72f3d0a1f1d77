#include "menus/level_cards.h"

#include "engine/core/world.h"
#include "progress/level_records.h"

namespace menus {

namespace {
/// The line under a level's number.
std::string state_text(progress::LevelState state, int best) {
    switch (state) {
    case progress::LevelState::done: return best > 0 ? progress::race_time_text(best) : "DONE";
    case progress::LevelState::open: return "PLAY";
    case progress::LevelState::locked: break;
    }
    return "";
}
} // namespace

void LevelCards::update() {
    const progress::ModeNumber number = progress::scene_mode(mode, "LevelCards");
    progress::LevelRecords records(world().prefs());
    for (int i = 0; i < best_times.size(); ++i) {
        const progress::LevelState state = records.state(number, i);
        const std::string text = state_text(state, records.best_time(number, i));
        // Set only on a change, so the label keeps its baked glyphs from frame to frame.
        if (best_times[i]->text != text) best_times[i]->text = text;
        if (i < done_marks.size()) done_marks[i]->set_active(state == progress::LevelState::done);
    }
}

} // namespace menus
