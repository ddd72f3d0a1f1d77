/*
 * Runs one mission level from set-up to outcome for four modes, whose differences are chosen at
 * compile time from the mode's row. start() reads the saved level and vehicle, places the vehicle
 * and starts the countdown routine, which reports its end through TimeOver. On each frame update()
 * turns TimeOver and the static flags into a delayed call of FailMethod or CompleteMethod, and the
 * latter stores unlock, cash and record before its panel shows. The level number is kept in the
 * prefs alone, so nextbtn moves on by writing that key and loading the same scene again.
 */
#include "level/mission_controller.h"

#include "engine/app/prefs.h"
#include "engine/core/error.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "platform/driving_controls.h"
#include "progress/keys.h"
#include "progress/saturating_add.h"
#include "progress/scene_names.h"

namespace level {

namespace keys = progress::keys;
namespace scenes = progress::scenes;

namespace {
// The reward of every completed level, replays included.
constexpr int level_reward = 500;
} // namespace

// The leading "0" is fixed, while the seconds are padded below 10: 65 gives 65 / 60 = 1 and 65 %
// 60 = 5, so "01:05".
std::string countdown_text(int remaining) {
    const int seconds = remaining % 60;
    return "0" + std::to_string(remaining / 60) + (seconds >= 10 ? ":" : ":0") + std::to_string(seconds);
}

template <progress::ModeNumber N> int MissionController<N>::level() const {
    return world().prefs().get_int(mode.current_level_key);
}

template <progress::ModeNumber N> int MissionController<N>::unlocked() const {
    return world().prefs().get_int(mode.unlock_key);
}

// The saved vehicle must be a valid index into allcars, and the saved level one into
// playerspawnpos, all_levles and alltimes. A level added to the scene therefore needs an entry in
// all three lists.
template <progress::ModeNumber N> void MissionController<N>::start() {
    engine::Prefs& prefs = world().prefs();
    world().time().set_time_scale(1);
    started_at_ = world().time().time();
    if constexpr (mode.switches_control_type) {
        auto* controls = Canvaobject->template get_component<platform::DrivingControls>();
        if (!controls)
            throw engine::EngineError("'" + Canvaobject->path() + "' carries no on-screen driving controls");
        controls->set_control_type(prefs.get_int(keys::control_type));
    }
    // Has to be set before LevelTimeDisplay starts further down, because that routine ends at once
    // when it finds this false.
    if constexpr (mode.has_timerstop) Timerstop = true;

    playercar = allcars[prefs.get_int(keys::vehicle)];
    playercar->set_active(true);
    playercar->transform().set_position(playerspawnpos[level()]->transform().position());
    playercar->transform().set_rotation(playerspawnpos[level()]->transform().rotation());
    all_levles[level()]->set_active(true);

    soundslider->set_value(prefs.get_float(keys::sound_value));
    world().set_listener_volume(prefs.get_float(keys::sound_value));

    // "tut" is one key for every mode: the overlay shows once per installation.
    if (level() == 0 && prefs.get_int(keys::tutorial) == 0) {
        tutorialcanavas->set_active(true);
        // Stored as soon as the overlay shows, not when it is closed, so leaving the level early
        // does not bring it back.
        prefs.set_int(keys::tutorial, 1);
        if constexpr (mode.tutorial_shows_jeepman) JeepMan->set_active(true);
    }
    show_level_objects();
    if (LevelDisplay) LevelDisplay->text = "LEVEL " + std::to_string(level() + 1);
    start_routine(LevelTimeDisplay(alltimes[level()]));
    // These modes offer the next mode on entering the last level; the others wait until
    // CompleteMethod.
    if constexpr (mode.last_level_button_at_start)
        if (level() == last_level()) offer_next_mode();
    dress_bodies();
}

// Only switches objects on, so whatever a level does not name stays as the scene has it. Jungle
// levels 1 and 5, for example, add nothing here. Levels count from 0, one below the number on the
// HUD.
template <progress::ModeNumber N> void MissionController<N>::show_level_objects() {
    const int l = level();
    if constexpr (mode.jungle_level_groups) {
        if (l == 6 || l == 7) {
            g1->set_active(true);
            JeepMan->set_active(true);
        } else if (l == 2 || l == 3) {
            g2->set_active(true);
        } else if (l == 0 || l == 4) {
            g3->set_active(true);
            g4->set_active(true);
            JeepMan->set_active(true);
        } else if (l == 8 || l == 9) {
            g5->set_active(true);
            JeepMan->set_active(true);
        }
    } else if constexpr (mode.jeepman_with_materials) {
        if (l == 7 || l == 8) g1->set_active(true);
    }
}

// Picks one of three material sets by level modulo 3: level 7 gives k = 1, so each body takes
// entry 1 of its own list. From level 10 on the function returns early and the bodies keep their
// scene materials.
template <progress::ModeNumber N> void MissionController<N>::dress_bodies() {
    int k = 0;
    switch (level()) {
    case 0:
    case 3:
    case 6:
    case 9: k = 0; break;
    case 1:
    case 4:
    case 7: k = 1; break;
    case 2:
    case 5:
    case 8: k = 2; break;
    default: return;
    }
    playerbody[0]->template require_component<engine::MeshRenderer>().set_material(player1[k]);
    playerbody[1]->template require_component<engine::MeshRenderer>().set_material(player2[k]);
    playerbody[2]->template require_component<engine::MeshRenderer>().set_material(player3[k]);
    // Within levels 0 to 9 this means 1, 2, 4, 5, 7 and 8.
    if constexpr (mode.jeepman_with_materials)
        if (k != 0) JeepMan->set_active(true);
}

template <progress::ModeNumber N> void MissionController<N>::update() {
    volume_.apply(world(), *soundslider);
    check_outcome();
}

template <progress::ModeNumber N> void MissionController<N>::check_outcome() {
    // TimeOver stays true after a failure, so clearing failfalg is what keeps the next frame from
    // calling FailMethod again.
    if (failfalg && TimeOver) {
        failfalg = false;
        flagtrueonce = false;
        invoke("FailMethod", 0);
    }
    // A failure in the same frame has just cleared flagtrueonce, so failure wins a tie.
    if (comflag && flagtrueonce) {
        TimeOver = false;
        comflag = false;
        flagtrueonce = false;
        // Read here because CompleteMethod is invoked with a delay of 3, which must not count
        // towards the drive's time.
        reached_at_ = world().time().time();
        invoke("CompleteMethod", 3);
    }
}

// Takes a second off before showing, so the full limit is never displayed, yet the whole limit
// passes before TimeOver is set. With 2 it shows "00:01", waits, shows "00:00", waits again and
// only then reports the end. A limit of 0 or less ends at once.
template <progress::ModeNumber N> engine::Routine MissionController<N>::LevelTimeDisplay(int time) {
    // The mountain countdown looks at Timerstop once, when it starts.
    if constexpr (mode.has_timerstop)
        if (!Timerstop) co_return;
    int remaining = time;
    while (true) {
        if (remaining <= 0) {
            TimeDisplay->text = "00:00";
            TimeOver = true;
            co_return;
        }
        --remaining;
        TimeDisplay->text = countdown_text(remaining);
        co_await engine::wait_seconds(1);
    }
}

template <progress::ModeNumber N> void MissionController<N>::pausebtn() {
    if constexpr (mode.has_timerstop) Timerstop = false;
    // In this style the pause panel is up immediately, and DelayP merely takes the overlay away a
    // second later. In the other styles DelayP is what brings the panel up.
    if constexpr (mode.pause == progress::PauseStyle::panel_first) {
        pausepannel->set_active(true);
        allcontrollbtnspannel->set_active(false);
        playercar->set_active(false);
        allcameras->set_active(false);
        cameraobject->set_active(true);
        // Started by its name, so the string has to match the entry in methods().
        start_routine("DelayP");
        adLoading->set_active(true);
    } else {
        if constexpr (mode.pause == progress::PauseStyle::closes_fail_panel_first) failpannel->set_active(false);
        allcontrollbtnspannel->set_active(false);
        start_routine("DelayP");
        adLoading->set_active(true);
        playercar->set_active(false);
        allcameras->set_active(false);
        cameraobject->set_active(true);
    }
}

template <progress::ModeNumber N> engine::Routine MissionController<N>::DelayP() {
    co_await engine::wait_seconds(1);
    adLoading->set_active(false);
    pausepannel->set_active(true);
}

template <progress::ModeNumber N> void MissionController<N>::resumebtn() {
    if constexpr (mode.has_timerstop) Timerstop = true;
    if constexpr (mode.resume == progress::ResumeStyle::standard) failpannel->set_active(false);
    world().time().set_time_scale(1);
    pausepannel->set_active(false);
    allcontrollbtnspannel->set_active(true);
    playercar->set_active(true);
    allcameras->set_active(true);
    cameraobject->set_active(false);
    if constexpr (mode.resume == progress::ResumeStyle::keeps_fail_panel) {
        pausepannel->set_active(false);
        allcontrollbtnspannel->set_active(true);
    }
}

template <progress::ModeNumber N> void MissionController<N>::Setting() { settingPannel->set_active(true); }

template <progress::ModeNumber N> void MissionController<N>::crosssettingpannel() {
    settingPannel->set_active(false);
}

template <progress::ModeNumber N> void MissionController<N>::steering() {
    steerinimageglow->set_active(true);
    leftrigfhtimageglow->set_active(false);
}

template <progress::ModeNumber N> void MissionController<N>::leftright() {
    leftrigfhtimageglow->set_active(true);
    steerinimageglow->set_active(false);
}

// Touches no saved value, so the level key still names the failed level and replay() sets that one
// up again.
template <progress::ModeNumber N> void MissionController<N>::FailMethod() {
    allcontrollbtnspannel->set_active(false);
    playercar->set_active(false);
    allcameras->set_active(false);
    cameraobject->set_active(true);
    failpannel->set_active(true);
}

template <progress::ModeNumber N> void MissionController<N>::CompleteMethod() {
    engine::Prefs& prefs = world().prefs();
    allcontrollbtnspannel->set_active(false);
    const int highest = unlocked();
    // Unlocks only when the highest open level was the one played, and never past the last root.
    // With 10 levels, finishing 8 while 8 is the highest stores 9; finishing 9 stores nothing, as
    // 9 < 9 is false, and replaying 3 changes nothing.
    if (level() == highest && highest < all_levles.size() - 1) prefs.set_int(mode.unlock_key, highest + 1);
    prefs.set_int(keys::total_cash, progress::saturating_add(prefs.get_int(keys::total_cash), level_reward));
    if (RewardDisplay) RewardDisplay->text = "+" + std::to_string(level_reward);
    // Files the time under the level key, which still names the level just played because nextbtn
    // changes it only later.
    record_time();
    if (level() == last_level()) offer_next_mode();
    // The vehicle stays where the goal froze it.
    allcameras->set_active(false);
    cameraobject->set_active(true);
    start_routine("DelayC");
    adLoading->set_active(true);
}

// A drive started at 5 whose goal was noticed at 65 is recorded as 60, even though this runs
// later. The record is written whether or not the scene has a ResultDisplay.
template <progress::ModeNumber N> void MissionController<N>::record_time() {
    // Completed without reaching the goal (a script's call): the drive ends now.
    const double end = reached_at_ >= 0.0 ? reached_at_ : world().time().time();
    const progress::LevelTime result =
        progress::LevelRecords(world().prefs()).record(mode.number, level(), end - started_at_);
    if (ResultDisplay) ResultDisplay->show(result);
}

// Switches off the two components rather than the object, so nextbutton itself stays active. A
// second call, at completion after one at start-up, changes nothing more.
template <progress::ModeNumber N> void MissionController<N>::offer_next_mode() {
    nextbutton->template require_component<engine::Image>().set_enabled(false);
    nextbutton->template require_component<engine::Button>().set_enabled(false);
    nextformode->set_active(true);
}

template <progress::ModeNumber N> engine::Routine MissionController<N>::DelayC() {
    co_await engine::wait_seconds(1);
    adLoading->set_active(false);
    compannel->set_active(true);
}

template <progress::ModeNumber N> void MissionController<N>::nextbtn() {
    world().time().set_time_scale(1);
    if constexpr (mode.logs_next) engine::log_info("ddddddddddddddddddddddddd..............");
    if (unlocked() <= all_levles.size() - 1) {
        if constexpr (mode.logs_next) engine::log_info("nextispressseddddddddddddddddddddddddddd..............");
        // Moves the current level only; the unlock was stored by CompleteMethod. From level 3 this
        // writes 4, and start() in the reloaded scene then picks the spawn marker, root and time
        // limit of 4.
        world().prefs().set_int(mode.current_level_key, progress::saturating_add(level(), 1));
    }
    start_routine("DelayN");
}

template <progress::ModeNumber N> engine::Routine MissionController<N>::DelayN() {
    co_await engine::wait_seconds(0.5);
    loadingpannel->set_active(true);
    co_await engine::wait_seconds(2);
    world().scenes().load(mode.own_scene);
}

template <progress::ModeNumber N> void MissionController<N>::homebtn() {
    world().time().set_time_scale(1);
    start_routine("DelayHome");
}

template <progress::ModeNumber N> engine::Routine MissionController<N>::DelayHome() {
    co_await engine::wait_seconds(0.5);
    loadingpannel->set_active(true);
    co_await engine::wait_seconds(2);
    world().scenes().load(scenes::main_menu);
}

template <progress::ModeNumber N> void MissionController<N>::replay() { world().scenes().load(mode.own_scene); }

template <progress::ModeNumber N> void MissionController<N>::levelsbtn() {
    world().scenes().load(scenes::level_selection);
}

template <progress::ModeNumber N> void MissionController<N>::nextformodeMethod() {
    world().time().set_time_scale(1);
    // Stored before the load, so the next scene can already read it when it starts.
    if constexpr (mode.next_mode_unlocks_episode2) world().prefs().set_int(keys::episode2_unlock, 1);
    world().scenes().load(mode.next_mode_scene);
}

template <progress::ModeNumber N> void MissionController<N>::NextbuttonEP2() {
    world().time().set_time_scale(1);
    world().scenes().load(scenes::episode_selection);
}

// The member templates are defined in this source file, so each mode must be instantiated here. A
// mode without its line would fail to link wherever its controller is used.
template class MissionController<progress::ModeNumber::jungle>;
template class MissionController<progress::ModeNumber::snow>;
template class MissionController<progress::ModeNumber::desert>;
template class MissionController<progress::ModeNumber::mountain>;

} // namespace level
