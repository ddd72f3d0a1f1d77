#include "menus/main_controller.h"

#include "ads/ads_manager.h"
#include "engine/app/application.h"
#include "engine/app/prefs.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/canvas_scaler.h"
#include "menus/store_links.h"
#include "progress/keys.h"
#include "progress/scene_names.h"

namespace menus {

namespace keys = progress::keys;
namespace scenes = progress::scenes;

void Main_Controller::start() {
    engine::Prefs& prefs = world().prefs();
    world().time().set_time_scale(1);
    // Seeded only when missing: a stored 0 is the player's choice (volume off, left/right buttons,
    // all cash spent) and must survive the next start.
    if (!prefs.find(keys::sound_value)) prefs.set_float(keys::sound_value, 1.0f);
    soundslider->set_value(prefs.get_float(keys::sound_value));
    if (!prefs.find(keys::control_type)) prefs.set_int(keys::control_type, 2);
    if (!prefs.find(keys::total_cash)) prefs.set_int(keys::total_cash, 100);
    ads::AdsManager& ads = *ads::AdsManager::instance;
    ads.hideAdmobTopLeftBanner();
    ads.hideAdmobBottomLeftBanner();
    ads.hideAdmobTopBanner();
    ads.showAdMobBannerTopRight();
}

void Main_Controller::update() { volume_.apply(world(), *soundslider); }

void Main_Controller::set_screen_match_mode(int mode) {
    _canvas->game_object().require_component<engine::CanvasScaler>().screen_match_mode = mode;
}

void Main_Controller::open(const std::string& address) { world().application().open_url(address); }

void Main_Controller::All_mainbtnController(const std::string& btnname) {
    btnclicksound->play();
    engine::Prefs& prefs = world().prefs();
    if (btnname == "setting") {
        settingpannel->set_active(true);
        set_screen_match_mode(engine::CanvasScaler::expand_mode);
    } else if (btnname == "cross") {
        settingpannel->set_active(false);
        set_screen_match_mode(engine::CanvasScaler::match_width_or_height_mode);
    } else if (btnname == "oksetting") {
        settingpannel->set_active(false);
    } else if (btnname == "steering") {
        steeringglow->set_active(true);
        leftrightglow->set_active(false);
        prefs.set_int(keys::control_type, 2);
    } else if (btnname == "leftright") {
        leftrightglow->set_active(true);
        steeringglow->set_active(false);
        prefs.set_int(keys::control_type, 0);
    } else if (btnname == "soundon") {
        // The slider takes the volume back next frame; the stored flag is what the shop obeys.
        world().set_listener_volume(1);
        prefs.set_int(keys::music, 0);
    } else if (btnname == "soundoff") {
        world().set_listener_volume(0);
        prefs.set_int(keys::music, 1);
    } else if (btnname == "exit") {
        start_routine("Delay");
        set_screen_match_mode(engine::CanvasScaler::expand_mode);
    } else if (btnname == "yes") {
        world().application().quit();
    } else if (btnname == "no") {
        set_screen_match_mode(engine::CanvasScaler::match_width_or_height_mode);
        exitpannel->set_active(false);
    } else if (btnname == "store") {
        start_routine(loadsceneleve(std::string(scenes::gun_selection)), "loadsceneleve");
    } else if (btnname == "missions") {
        ads::AdsManager::instance->hideAllAdmobBanners();
        start_routine(loadsceneleve(std::string(scenes::mode_selection)), "loadsceneleve");
    } else if (btnname == "rateus") {
        open(with_query(storeDetailsAddress, "id", world().application().identifier()));
    } else if (btnname == "moregames") {
        open(developerPageAddress);
    } else if (btnname == "privacy") {
        open(privacyPolicyAddress);
    }
}

void Main_Controller::loadscene(const std::string& scene_name) { world().scenes().load(scene_name); }

void Main_Controller::Ad(const std::string& url) { open(url); }

void Main_Controller::promoButton1() { open(with_query(promoAddress1, "referrer", promoReferrer)); }

void Main_Controller::promoButton2() { open(with_query(promoAddress2, "referrer", promoReferrer)); }

void Main_Controller::promoButton3() { open(with_query(promoAddress3, "referrer", promoReferrer)); }

void Main_Controller::promoButton4() {
    open(with_query(with_query(promoAddress4, "utm_source", promoUtmSource), "utm_medium", promoUtmMedium));
}

engine::Routine Main_Controller::Delay() {
    co_await engine::next_frame();
    exitpannel->set_active(true);
}

engine::Routine Main_Controller::loadsceneleve(std::string scenename) {
    auto loading = world().scenes().load_async(scenename);
    // A load that cannot happen has been logged by the scene manager; waiting on it would never end.
    while (!loading->is_done && !loading->failed) co_await engine::next_frame();
}

} // namespace menus
