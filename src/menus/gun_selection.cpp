/*
 * Runs a shop that shows one vehicle at a time, with guns and gun_prices as parallel lists under
 * gun_index. Button_Click moves the index, show_gun redraws the model and price, and Set_Gun_Spec
 * chooses between the buy and next buttons. Cash and ownership live in the preferences, which
 * UnLock_Gun updates before refreshing the buttons. The "next" button stores the index as the
 * chosen vehicle and loads episode selection.
 */
#include "menus/gun_selection.h"

#include <algorithm>

#include "ads/ads_manager.h"
#include "engine/app/prefs.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "progress/keys.h"
#include "progress/scene_names.h"

namespace menus {

namespace keys = progress::keys;
namespace scenes = progress::scenes;

std::string loading_percent_text(float progress) {
    // The scene manager reports 0.9 once the scene is read; only the switch is left then.
    const float share = std::clamp(progress / 0.9f, 0.0f, 1.0f);
    // The cast drops the fraction: 0.3 gives "33%", 0.45 gives "50%", and anything from 0.9 up
    // gives "100%".
    return std::to_string(static_cast<int>(share * 100.0f)) + "%";
}

void Gun_Selection::start() {
    ads::AdsManager& ads = *ads::AdsManager::instance;
    ads.hideAdmobTopRightBanner();
    ads.showAdMobBannerTop();
    world().time().set_time_scale(1);
    // The main menu's sound switch lasts here; the stored slider volume does not.
    world().set_listener_volume(world().prefs().get_int(keys::music) != 0 ? 0.0f : 1.0f);
    gun_index = 0;
    show_gun();
}

// Reading the total every frame makes a purchase show up without UnLock_Gun touching this text.
void Gun_Selection::update() { total_cash->text = std::to_string(world().prefs().get_int(keys::total_cash)); }

bool Gun_Selection::owned(int index) const {
    return index == 0 || world().prefs().get_int(progress::gun_key(index)) == 1;
}

void Gun_Selection::Hide_All_Guns() {
    for (auto& gun : guns) gun->set_active(false);
}

void Gun_Selection::show_gun() {
    Hide_All_Guns();
    guns[gun_index]->set_active(true);
    pricetext->text = std::to_string(gun_prices[gun_index]);
    Set_Gun_Spec();
}

void Gun_Selection::Set_Gun_Spec() {
    buybtn->set_active(false);
    gunprice->set_active(false);
    if (!owned(gun_index)) {
        pricetext->text = std::to_string(gun_prices[gun_index]);
        // With the next button hidden, an unowned vehicle cannot be chosen through it.
        nextBtn->game_object().set_active(false);
        gunprice->set_active(true);
        buybtn->set_active(true);
    } else {
        nextBtn->game_object().set_active(true);
    }
}

void Gun_Selection::Button_Click(const std::string& button) {
    if (button == "left") {
        // Both directions wrap: with five vehicles, left from 0 goes to 4 and right from 4 goes to
        // 0.
        gun_index = gun_index == 0 ? guns.size() - 1 : gun_index - 1;
        show_gun();
    } else if (button == "right") {
        gun_index = gun_index == guns.size() - 1 ? 0 : gun_index + 1;
        show_gun();
    } else if (button == "next") {
        world().prefs().set_int(keys::vehicle, gun_index);
        world().scenes().load(scenes::episode_selection);
    } else if (button == "back") {
        Loading_Pannel->set_active(true);
        Hide_All_Guns();
        world().scenes().load(scenes::mode_selection);
    } else if (button == "ok") {
        guns[gun_index]->set_active(true);
        noCashDialogue->set_active(false);
    }
}

void Gun_Selection::UnLock_Gun() {
    // The first vehicle is owned whatever its key says, so it is never sold a second time.
    if (owned(gun_index)) return;
    engine::Prefs& prefs = world().prefs();
    const int cost = gun_prices[gun_index];
    const int cash = prefs.get_int(keys::total_cash);
    // Exact cash is enough: 500 against a price of 500 buys and leaves 0.
    if (cash < cost) {
        // The model stays hidden behind the dialogue until "ok" shows it again.
        guns[gun_index]->set_active(false);
        noCashDialogue->set_active(true);
        return;
    }
    prefs.set_int(keys::total_cash, cash - cost);
    prefs.set_int(progress::gun_key(gun_index), 1);
    // Set_Gun_Spec rewrites this text only for an unowned vehicle, so the label survives the call.
    pricetext->text = "UnLocked";
    Set_Gun_Spec();
}

void Gun_Selection::noCashHide() { noCashDialogue->set_active(false); }

void Gun_Selection::Show_Rewarded_Video() {}

// The name is taken by value so that the coroutine holds its own copy while suspended.
engine::Routine Gun_Selection::loadsceneleve(std::string scenename) {
    auto loading = world().scenes().load_async(scenename);
    // A load that cannot happen has been logged by the scene manager; waiting on it would never end.
    while (true) {
        co_await engine::next_frame();
        if (loading->is_done || loading->failed) break;
        loadingtext->text = loading_percent_text(loading->progress);
    }
}

} // namespace menus
