/*
 * Turns a vehicle's contacts into the static outcome flags of the controller with the same mode
 * number, so neither object needs a reference to the other. Water can arrive as a trigger or as a
 * solid collision and both end in touched_water, while the goal counts as a trigger only.
 */
#include "level/player_contact.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/rigidbody.h"
#include "level/mission_controller.h"

namespace level {

template <progress::ModeNumber N> void PlayerContact<N>::touched_water() {
    engine::log_info("Fail............./////////////////////////////////////////");
    MissionController<N>::failfalg = true;
}

template <progress::ModeNumber N> void PlayerContact<N>::on_trigger_enter(engine::GameObject& other) {
    if (other.tag == "Water") touched_water();
    if (other.tag == "Complete") {
        fireworkssound->play();
        clappingsound->play();
        engine::log_info("Comp............./////////////////////////////////////////");
        MissionController<N>::comflag = true;
        MissionController<N>::flagtrueonce = true;
        // The goal object needs at least two children: the first is switched on and the second
        // off.
        other.child(0).set_active(true);
        other.child(1).set_active(false);
        // Kinematic for good: nothing in the level lets the vehicle move again.
        game_object().template require_component<engine::Rigidbody>().set_kinematic(true);
        // Started by name, so the string has to match the entry in methods().
        start_routine("AudioStop");
    }
}

template <progress::ModeNumber N> void PlayerContact<N>::on_collision_enter(const engine::Collision& collision) {
    if (collision.other->tag == "Water") touched_water();
}

template <progress::ModeNumber N> engine::Routine PlayerContact<N>::AudioStop() {
    co_await engine::wait_seconds(3);
    fireworkssound->stop();
    clappingsound->stop();
    BGMusic->stop();
}

// The member bodies are visible only in this source file, so each mode needs its instantiation
// here to link.
template class PlayerContact<progress::ModeNumber::jungle>;
template class PlayerContact<progress::ModeNumber::snow>;
template class PlayerContact<progress::ModeNumber::desert>;
template class PlayerContact<progress::ModeNumber::mountain>;

} // namespace level
