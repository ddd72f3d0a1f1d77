#include "level/player_contact.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/rigidbody.h"
#include "level/mission_controller.h"

namespace level {

template <class Mode> void PlayerContact<Mode>::touched_water() {
    engine::log_info("Fail............./////////////////////////////////////////");
    MissionController<Mode>::failfalg = true;
}

template <class Mode> void PlayerContact<Mode>::on_trigger_enter(engine::GameObject& other) {
    if (other.tag == "Water") touched_water();
    if (other.tag == "Complete") {
        fireworkssound->play();
        clappingsound->play();
        engine::log_info("Comp............./////////////////////////////////////////");
        MissionController<Mode>::comflag = true;
        MissionController<Mode>::flagtrueonce = true;
        other.child(0).set_active(true);
        other.child(1).set_active(false);
        // Kinematic for good: nothing in the level lets the vehicle move again.
        game_object().template require_component<engine::Rigidbody>().set_kinematic(true);
        start_routine("AudioStop");
    }
}

template <class Mode> void PlayerContact<Mode>::on_collision_enter(const engine::Collision& collision) {
    if (collision.other->tag == "Water") touched_water();
}

template <class Mode> engine::Routine PlayerContact<Mode>::AudioStop() {
    co_await engine::wait_seconds(3);
    fireworkssound->stop();
    clappingsound->stop();
    BGMusic->stop();
}

template class PlayerContact<JungleMode>;
template class PlayerContact<SnowMode>;
template class PlayerContact<DesertMode>;
template class PlayerContact<MountainMode>;

} // namespace level
