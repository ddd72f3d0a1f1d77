#include "level/free_mode.h"

#include "ads/ads_manager.h"
#include "engine/app/application.h"
#include "engine/app/prefs.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "progress/keys.h"

namespace level {

namespace keys = progress::keys;

std::string free_drive_clock_text(int time) {
    // Floor division and a modulo that is never negative, so minutes * 60 + seconds is the time
    // even for a start value below zero.
    int minutes = time / 60;
    int seconds = time % 60;
    if (seconds < 0) {
        seconds += 60;
        --minutes;
    }
    return std::to_string(minutes) + ":" + std::to_string(seconds);
}

void FreeMode::start() {
    engine::Prefs& prefs = world().prefs();
    world().time().set_time_scale(1);
    player[prefs.get_int(keys::vehicle)]->set_active(true);
    soundSlider->set_value(prefs.get_float(keys::sound_value));
    world().set_listener_volume(prefs.get_float(keys::sound_value));
    start_routine(TimerDisplay(totalSeconds), "TimerDisplay");
    ads::AdsManager::instance->hideAllAdmobBanners();
}

engine::Transform* FreeMode::player_vehicle() {
    return &player[world().prefs().get_int(keys::vehicle)]->transform();
}

engine::Routine FreeMode::TimerDisplay(int time) {
    timer->text = free_drive_clock_text(time);
    // The label shows the argument but the check reads the field, and the next tick starts from
    // the field too: time a checkpoint added during the wait shows at the next tick.
    if (totalSeconds <= 0) {
        adLoading->set_active(true);
        start_routine(ShowPanel("F"), "ShowPanel");
        co_return;
    }
    co_await engine::wait_seconds(1);
    --totalSeconds;
    start_routine(TimerDisplay(totalSeconds), "TimerDisplay");
}

engine::Routine FreeMode::ShowPanel(std::string action) {
    co_await engine::wait_seconds(1);
    adLoading->set_active(false);
    if (action == "P")
        pausePanel->set_active(true);
    else if (action == "F")
        failPanel->set_active(true);
}

void FreeMode::Pause() {
    adLoading->set_active(true);
    start_routine(ShowPanel("P"), "ShowPanel");
}

void FreeMode::Resume() { pausePanel->set_active(false); }

void FreeMode::Setting() {
    settingsPanel->set_active(true);
    world().time().set_time_scale(0);
}

void FreeMode::BckFromSettings() {
    settingsPanel->set_active(false);
    world().time().set_time_scale(1);
}

void FreeMode::steering() {
    steeringActive->set_active(true);
    touchActive->set_active(false);
}

void FreeMode::leftright() {
    touchActive->set_active(true);
    steeringActive->set_active(false);
}

void FreeMode::Reply() { world().scenes().load(world().scenes().active_build_index()); }

void FreeMode::More() { world().application().open_url(moreGamesUrl); }

void FreeMode::Home() { world().scenes().load(1); }

} // namespace level
