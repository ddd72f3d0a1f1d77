/*
 * Drives a mode-selection screen whose buttons end in a scene load. A mode button passes its fixed
 * mode to one shared helper, which stores it in the prefs for the next scene to read, while both
 * back buttons share another helper. Separately, a routine rotates the promotion buttons by
 * restarting itself after each step.
 */
#include "menus/mode_controller.h"

#include "ads/ads_manager.h"
#include "engine/app/application.h"
#include "engine/app/prefs.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "progress/keys.h"
#include "progress/scene_names.h"

namespace menus {

namespace scenes = progress::scenes;

void Mode_Controller::start() {
    world().time().set_time_scale(1);
    world().set_listener_volume(world().prefs().get_float(progress::keys::sound_value));
    ads::AdsManager::instance->showAdMobBannerTopRight();
}

void Mode_Controller::choose_mode(progress::ModeNumber mode) {
    btnmusic->play();
    // Level selection reads the mode when it starts, so it must be written before the load.
    world().prefs().set_int(progress::keys::mode, static_cast<int>(mode));
    world().scenes().load(scenes::level_selection);
}

void Mode_Controller::Modebtn1() { choose_mode(progress::ModeNumber::jungle); }
void Mode_Controller::Modebtn2() { choose_mode(progress::ModeNumber::snow); }
void Mode_Controller::Modebtn3() { choose_mode(progress::ModeNumber::desert); }
void Mode_Controller::Modebtn4() { choose_mode(progress::ModeNumber::mountain); }

void Mode_Controller::back_to_episodes() {
    btnmusic->play();
    world().scenes().load(scenes::episode_selection);
}

void Mode_Controller::backbtnEp1() { back_to_episodes(); }
void Mode_Controller::backbtnEp2() { back_to_episodes(); }

void Mode_Controller::Link(const std::string& url) { world().application().open_url(url); }

engine::Routine Mode_Controller::adbtncahnger() {
    co_await engine::wait_seconds(3);
    // Hiding all of them, not just the one at temp, also clears a button the scene had active from
    // the outset.
    for (engine::Ref<engine::GameObject>& button : AdButton) button->set_active(false);
    // The index advances before it is used: with three buttons and temp at 0, successive passes
    // show 1, 2, 0, 1.
    if (temp < AdButton.size() - 1)
        ++temp;
    else
        temp = 0;
    AdButton[temp]->set_active(true);
    // Each pass handles one step and queues the next by name, so this string must match the entry
    // in methods().
    start_routine("adbtncahnger");
}

} // namespace menus
