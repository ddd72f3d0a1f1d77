#include "level/free_mode_player.h"

namespace level {

namespace {
// What one checkpoint adds to the clock.
constexpr int checkpoint_bonus = 10;
} // namespace

void FreeModePlayer::on_trigger_enter(engine::GameObject& other) {
    if (other.tag != "Checkpoint") return;
    old->set_active(true);
    old = engine::Ref<engine::GameObject>(other);
    game->totalSeconds += checkpoint_bonus;
    other.set_active(false);
}

} // namespace level
