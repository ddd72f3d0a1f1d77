/*
 * Runs a four-step controls tutorial: a delayed routine shows the hint at counter and sets the
 * time scale to 0; a press, found by update or sent by a button, hides it, restores the scale and
 * advances counter.
 */
#include "menus/tutorialscript.h"

#include "engine/core/world.h"
#include "platform/driving_keys.h"

namespace menus {

namespace {
// The hints run from step 0 to this one.
constexpr int last_step = 3;
// The keys of each step's control, in the hints' order: GAS, BRAKE, LEFT, RIGHT.
constexpr platform::DrivingKeys::Pair step_keys[last_step + 1] = {
    platform::DrivingKeys::throttle, platform::DrivingKeys::reverse, platform::DrivingKeys::left,
    platform::DrivingKeys::right};
} // namespace

void tutorialscript::start() { start_routine("Delayfirsthand"); }

void tutorialscript::update() {
    // Scene data can set counter, which indexes both allbutton and step_keys, so both bounds are
    // checked: with three hints, step 3 returns here.
    if (counter < 0 || counter > last_step || counter >= allbutton.size()) return;
    const engine::Ref<engine::GameObject>& hint = allbutton[counter];
    // Keys count only while the hint is visible, so driving between hints skips no step.
    if (hint && hint->active_in_hierarchy() &&
        platform::DrivingKeys::pressed(world().input(), step_keys[static_cast<size_t>(counter)]))
        buttonpressed();
}

void tutorialscript::show_hint() {
    allbutton[counter]->set_active(true);
    world().time().set_time_scale(0);
}

engine::Routine tutorialscript::Delayfirsthand() {
    co_await engine::wait_seconds(3);
    show_hint();
}

engine::Routine tutorialscript::Delaynextmove() {
    co_await engine::wait_seconds(4);
    show_hint();
}

void tutorialscript::buttonpressed() {
    world().time().set_time_scale(1);
    allbutton[counter]->set_active(false);
    // Stops at 3, keeping counter a valid index after the last hint.
    if (counter < last_step) ++counter;
}

void tutorialscript::closetut() {
    game_object().set_active(false);
    lasthand->set_active(false);
    world().time().set_time_scale(1);
}

} // namespace menus
