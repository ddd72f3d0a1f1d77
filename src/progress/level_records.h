#pragma once
#include <string>

#include "progress/mission_modes.h"

namespace engine {
class Prefs;
}

namespace progress {

/// How a level stands for the player: behind the unlock counter, playable, or driven to the goal.
enum class LevelState { locked, open, done };

/// What one completion did to its level's record, in hundredths of a second.
struct LevelTime {
    /// The time this drive took.
    int taken = 0;
    /// The record after this drive.
    int best = 0;
    /// This drive set the record (a first completion does).
    bool new_best = false;
};

/// The int key holding a level's best time in hundredths of a second ("BestTime1_0" is the first
/// jungle level); 0, the store's missing value, means never completed. Keys of the game's own,
/// apart from every key the menus and levels share.
std::string best_time_key(ModeNumber mode, int level);

/// The mode a scene's number names (1 to 4); any other number is a scene error and throws
/// engine::EngineError naming `who`.
ModeNumber scene_mode(int number, const std::string& who);

/// A time as the panels show it: minutes, seconds and hundredths, "0:42.18", "12:03.50".
std::string race_time_text(int hundredths);

/// The player's results per level, read from and written to the store: best times under keys of
/// their own, and each level's state from its mode's unlock counter and its best time.
class LevelRecords {
  public:
    /// Reads and writes through `prefs`.
    explicit LevelRecords(engine::Prefs& prefs) : prefs_(prefs) {}

    /// The level's best time in hundredths, 0 when it was never completed.
    int best_time(ModeNumber mode, int level);
    /// Counts a completion that took `seconds` of game time: the record is written only when the
    /// drive beat it (or there was none).
    LevelTime record(ModeNumber mode, int level, double seconds);
    /// Locked past the unlock counter; done below it (completing a level opens the next) or
    /// with a best time (the last level, which opens nothing); open otherwise.
    LevelState state(ModeNumber mode, int level);
    /// How many of the mode's first `levels` levels are done.
    int done_count(ModeNumber mode, int levels);

  private:
    engine::Prefs& prefs_;
};

} // namespace progress
