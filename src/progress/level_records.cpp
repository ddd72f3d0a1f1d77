/*
 * Turns a finished drive into a stored best time, and derives a level's state from its mode's
 * unlock counter and that time. Both record and state read through best_time, where 0 means no
 * record, so record stores at least 1.
 */
#include "progress/level_records.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/app/prefs.h"
#include "engine/core/error.h"

namespace progress {

std::string best_time_key(ModeNumber mode, int level) {
    return "BestTime" + std::to_string(static_cast<int>(mode)) + "_" + std::to_string(level);
}

ModeNumber scene_mode(int number, const std::string& who) {
    const MissionMode* row = find_mission_mode(number);
    if (!row) throw engine::EngineError(who + ": no mission mode " + std::to_string(number));
    return row->number;
}

// Negative input shows as 0:00.00. For 7205: 7205 / 6000 = 1 minute, 72 % 60 = 12 seconds and 5
// hundredths, padded to "1:12.05".
std::string race_time_text(int hundredths) {
    const int h = std::max(hundredths, 0);
    const int seconds = h / 100 % 60;
    const int part = h % 100;
    return std::to_string(h / 6000) + (seconds < 10 ? ":0" : ":") + std::to_string(seconds) +
           (part < 10 ? ".0" : ".") + std::to_string(part);
}

int LevelRecords::best_time(ModeNumber mode, int level) { return prefs_.get_int(best_time_key(mode, level)); }

LevelTime LevelRecords::record(ModeNumber mode, int level, double seconds) {
    // A stored 0 reads as "never completed", so even a drive finished at once counts a hundredth.
    constexpr double most = std::numeric_limits<int>::max();
    // NaN and infinity become the longest time, because converting them to int is undefined; the
    // clamp below bounds huge and negative values likewise.
    const double rounded = std::isfinite(seconds) ? std::round(seconds * 100.0) : most;
    const int taken = static_cast<int>(std::clamp(rounded, 1.0, most));
    const int before = best_time(mode, level);
    // A tie with the record is not a new best.
    LevelTime result{taken, before, before <= 0 || taken < before};
    if (result.new_best) {
        prefs_.set_int(best_time_key(mode, level), taken);
        result.best = taken;
    }
    return result;
}

LevelState LevelRecords::state(ModeNumber mode, int level) {
    const int open = prefs_.get_int(mission_mode(mode).unlock_key);
    if (level > open) return LevelState::locked;
    // With the counter at 3, levels 0 to 2 are done without needing a time, while level 3 needs
    // one.
    if (level < open || best_time(mode, level) > 0) return LevelState::done;
    return LevelState::open;
}

int LevelRecords::done_count(ModeNumber mode, int levels) {
    int done = 0;
    for (int level = 0; level < levels; ++level) done += state(mode, level) == LevelState::done ? 1 : 0;
    return done;
}

} // namespace progress
