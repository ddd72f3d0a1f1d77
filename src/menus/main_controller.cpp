/*
 * Runs the main menu from start-up to the scene that follows it. On start it seeds and reads the
 * stored settings, and from then on each frame hands the slider to the volume setting. Button
 * presses arrive as text names, which a lookup table maps to small handlers sharing the panels,
 * the stored settings and the canvas scaler. Seeding has to come before the slider is filled,
 * because the slider's value is what the per-frame step applies.
 */
#include "menus/main_controller.h"

#include <string_view>
#include <unordered_map>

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
    // 2 is the value the "steering" button stores, so a first run begins with steering; 0 means
    // the left/right buttons.
    if (!prefs.find(keys::control_type)) prefs.set_int(keys::control_type, 2);
    if (!prefs.find(keys::total_cash)) prefs.set_int(keys::total_cash, 100);
    ads::AdsManager& ads = *ads::AdsManager::instance;
    ads.hideAdmobTopLeftBanner();
    ads.hideAdmobBottomLeftBanner();
    ads.hideAdmobTopBanner();
    ads.showAdMobBannerTopRight();
}

void Main_Controller::update() { volume_.apply(world(), *soundslider); }

// Looks the scaler up on the canvas's own object at each call, so that object must carry a
// CanvasScaler.
void Main_Controller::set_screen_match_mode(int mode) {
    _canvas->game_object().require_component<engine::CanvasScaler>().screen_match_mode = mode;
}

void Main_Controller::open(const std::string& address) { world().application().open_url(address); }

void Main_Controller::All_mainbtnController(const std::string& btnname) {
    btnclicksound->play();
    using engine::CanvasScaler;
    using Handler = void (*)(Main_Controller&);
    // The settings panel's control choice: its highlight and the stored control type.
    static constexpr auto choose = [](Main_Controller& c, bool steering) {
        // The two highlights get opposite states, so one is lit after either choice: steering
        // lights its own and stores 2, left/right stores 0.
        c.steeringglow->set_active(steering);
        c.leftrightglow->set_active(!steering);
        c.world().prefs().set_int(keys::control_type, steering ? 2 : 0);
    };
    // The stored sound flag is what the shop obeys; the slider takes the volume back next frame.
    static constexpr auto sound = [](Main_Controller& c, bool on) {
        c.world().set_listener_volume(on ? 1 : 0);
        // The stored flag is inverted: sound on writes 0, sound off writes 1.
        c.world().prefs().set_int(keys::music, on ? 0 : 1);
    };
    // The settings and exit panels show at the screen match they were laid out for.
    static constexpr auto settings = [](Main_Controller& c, bool open) {
        c.settingpannel->set_active(open);
        c.set_screen_match_mode(open ? CanvasScaler::expand_mode : CanvasScaler::match_width_or_height_mode);
    };
    static constexpr auto exit_panel = [](Main_Controller& c, bool open) {
        // Opening only starts the routine here. The scaler switches within this call and the panel
        // appears a frame later, whereas closing hides the panel at once.
        if (open) c.start_routine("Delay");
        c.set_screen_match_mode(open ? CanvasScaler::expand_mode : CanvasScaler::match_width_or_height_mode);
        if (!open) c.exitpannel->set_active(false);
    };
    static constexpr auto load = [](Main_Controller& c, std::string_view scene) {
        c.start_routine(c.loadsceneleve(std::string(scene)), "loadsceneleve");
    };
    static constexpr auto missions = [](Main_Controller& c) {
        // The banners are hidden before the load begins; the "store" entry goes through the same
        // loader without this step.
        ads::AdsManager::instance->hideAllAdmobBanners();
        load(c, scenes::mode_selection);
    };
    static constexpr auto rate = [](Main_Controller& c) {
        c.open(with_query(c.storeDetailsAddress, "id", c.world().application().identifier()));
    };
    // Built on the first press and kept for later ones. The entries capture nothing, which lets
    // them convert to plain function pointers, so the controller comes in as an argument. The
    // helpers above are static constexpr so that these entries can name them without a capture.
    // The keys view string literals and stay valid for the whole run.
    static const std::unordered_map<std::string_view, Handler> handlers{
        {"setting", [](Main_Controller& c) { settings(c, true); }},
        {"cross", [](Main_Controller& c) { settings(c, false); }},
        {"oksetting", [](Main_Controller& c) { c.settingpannel->set_active(false); }},
        {"steering", [](Main_Controller& c) { choose(c, true); }},
        {"leftright", [](Main_Controller& c) { choose(c, false); }},
        {"soundon", [](Main_Controller& c) { sound(c, true); }},
        {"soundoff", [](Main_Controller& c) { sound(c, false); }},
        {"exit", [](Main_Controller& c) { exit_panel(c, true); }},
        {"yes", [](Main_Controller& c) { c.world().application().quit(); }},
        {"no", [](Main_Controller& c) { exit_panel(c, false); }},
        {"store", [](Main_Controller& c) { load(c, scenes::gun_selection); }},
        {"missions", missions},
        {"rateus", rate},
        {"moregames", [](Main_Controller& c) { c.open(c.developerPageAddress); }},
        {"privacy", [](Main_Controller& c) { c.open(c.privacyPolicyAddress); }},
    };
    // The match is exact and case-sensitive; an unknown name plays the click and does nothing
    // more.
    if (const auto handler = handlers.find(btnname); handler != handlers.end()) handler->second(*this);
}

void Main_Controller::loadscene(const std::string& scene_name) { world().scenes().load(scene_name); }

void Main_Controller::Ad(const std::string& url) { open(url); }

void Main_Controller::promoButton1() { open(with_query(promoAddress1, "referrer", promoReferrer)); }

void Main_Controller::promoButton2() { open(with_query(promoAddress2, "referrer", promoReferrer)); }

void Main_Controller::promoButton3() { open(with_query(promoAddress3, "referrer", promoReferrer)); }

void Main_Controller::promoButton4() {
    // The inner call adds utm_source, and its result then receives utm_medium.
    open(with_query(with_query(promoAddress4, "utm_source", promoUtmSource), "utm_medium", promoUtmMedium));
}

// The exit handler starts this by its text name, so that text and the entry in methods() must
// change together.
engine::Routine Main_Controller::Delay() {
    co_await engine::next_frame();
    exitpannel->set_active(true);
}

// The name is taken by value because the routine lives on across frames, after the caller's own
// string may be gone.
engine::Routine Main_Controller::loadsceneleve(std::string scenename) {
    auto loading = world().scenes().load_async(scenename);
    // A load that cannot happen has been logged by the scene manager; waiting on it would never end.
    while (!loading->is_done && !loading->failed) co_await engine::next_frame();
}

} // namespace menus
