/*
 * Turns a press on a level button into a stored level number and a delayed scene load. The four
 * button handlers differ only in the mode they hand to choose_level, which takes the preference
 * key and the routine name from that mode's table row. The routine it starts is one of the four
 * thin wrappers at the end, and load_mission behind them looks up the same row again to find the
 * scene.
 */
#include "menus/level_controller.h"

#include <iterator>

#include "ads/ads_manager.h"
#include "engine/app/prefs.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "menus/splashcontroller.h"
#include "progress/keys.h"
#include "progress/mission_modes.h"
#include "progress/scene_names.h"

namespace menus {

namespace keys = progress::keys;
namespace scenes = progress::scenes;
using progress::ModeNumber;

namespace {
/// Each mode's level panel, in mode order.
constexpr engine::Ref<engine::GameObject> level_Controller::*mode_panels[] = {
    &level_Controller::mode1pannel, &level_Controller::mode2pannel, &level_Controller::mode3pannel,
    &level_Controller::mode4pannel};
// start indexes this table with the mode number minus one, so mode 4 reads entry 3. A mode added
// without a panel stops the build here instead of reading past the end.
static_assert(std::size(mode_panels) == progress::mission_modes.size(), "one level panel a mode");
} // namespace

void level_Controller::start() {
    ads::AdsManager::instance->showAdMobBannerTopRight();
    world().time().set_time_scale(1);
    world().set_listener_volume(world().prefs().get_float(keys::sound_value));
    // No mode stored yet (or an unknown one) shows no panel.
    if (const progress::MissionMode* mode = progress::find_mission_mode(world().prefs().get_int(keys::mode)))
        (this->*mode_panels[static_cast<size_t>(mode->number) - 1])->set_active(true);
}

void level_Controller::choose_level(ModeNumber mode, int level) {
    const progress::MissionMode& row = progress::mission_mode(mode);
    btnclick->play();
    world().prefs().set_int(row.current_level_key, level);
    // The routine is started by the name held in the mode table, so that name must match an entry
    // in methods(); renaming a routine means changing both.
    start_routine(row.selection_routine);
    adLoading->set_active(true);
}

void level_Controller::allbtn_number(int number) { choose_level(ModeNumber::jungle, number); }
void level_Controller::mode2levelbtn(int modeno) { choose_level(ModeNumber::snow, modeno); }
void level_Controller::mode3levelbtn(int desno) { choose_level(ModeNumber::desert, desno); }
void level_Controller::mode4levelbtn(int Mounno) { choose_level(ModeNumber::mountain, Mounno); }

void level_Controller::Back() {
    btnclick->play();
    world().scenes().load(scenes::episode1);
}

void level_Controller::Back2() {
    btnclick->play();
    world().scenes().load(scenes::episode2);
}

engine::Routine level_Controller::load_mission(ModeNumber mode) {
    co_await engine::wait_seconds(2);
    // The menu music has played since the splash; the missions bring their own.
    splashcontroller::instance->Music->stop();
    world().scenes().load(progress::mission_mode(mode).own_scene);
}

engine::Routine level_Controller::Delay() { return load_mission(ModeNumber::jungle); }
engine::Routine level_Controller::snowDelay() { return load_mission(ModeNumber::snow); }
engine::Routine level_Controller::desertDelay() { return load_mission(ModeNumber::desert); }
engine::Routine level_Controller::mountainDelay() { return load_mission(ModeNumber::mountain); }

} // namespace menus
