/*
 * Formats a finished drive's two times into labels and toggles the new-best badge.
 */
#include "level/level_result.h"

namespace level {

void LevelResult::show(const progress::LevelTime& result) {
    taken->text = progress::race_time_text(result.taken);
    best->text = progress::race_time_text(result.best);
    new_best->set_active(result.new_best);
}

} // namespace level
