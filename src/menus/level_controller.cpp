#include "menus/level_controller.h"

#include "ads/ads_manager.h"
#include "engine/app/prefs.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "menus/splashcontroller.h"
#include "progress/keys.h"
#include "progress/scene_names.h"

namespace menus {

namespace keys = progress::keys;
namespace scenes = progress::scenes;

void level_Controller::start() {
    ads::AdsManager::instance->showAdMobBannerTopRight();
    world().time().set_time_scale(1);
    world().set_listener_volume(world().prefs().get_float(keys::sound_value));
    switch (world().prefs().get_int(keys::mode)) {
    case 1: mode1pannel->set_active(true); break;
    case 2: mode2pannel->set_active(true); break;
    case 3: mode3pannel->set_active(true); break;
    case 4: mode4pannel->set_active(true); break;
    default: break;
    }
}

void level_Controller::choose_level(std::string_view key, int level, std::string_view routine) {
    btnclick->play();
    world().prefs().set_int(key, level);
    start_routine(routine);
    adLoading->set_active(true);
}

void level_Controller::allbtn_number(int number) { choose_level(keys::current_level, number, "Delay"); }
void level_Controller::mode2levelbtn(int modeno) { choose_level(keys::current_level2, modeno, "snowDelay"); }
void level_Controller::mode3levelbtn(int desno) { choose_level(keys::current_level3, desno, "desertDelay"); }
void level_Controller::mode4levelbtn(int Mounno) { choose_level(keys::current_level4, Mounno, "mountainDelay"); }

void level_Controller::Back() {
    btnclick->play();
    world().scenes().load(scenes::episode1);
}

void level_Controller::Back2() {
    btnclick->play();
    world().scenes().load(scenes::episode2);
}

engine::Routine level_Controller::load_mission(std::string_view scene) {
    co_await engine::wait_seconds(2);
    // The menu music has played since the splash; the missions bring their own.
    splashcontroller::instance->Music->stop();
    world().scenes().load(scene);
}

engine::Routine level_Controller::Delay() { return load_mission(scenes::jungle_mode); }
engine::Routine level_Controller::snowDelay() { return load_mission(scenes::snow_mode); }
engine::Routine level_Controller::desertDelay() { return load_mission(scenes::desert_scene); }
engine::Routine level_Controller::mountainDelay() { return load_mission(scenes::mountain_scene); }

} // namespace menus
