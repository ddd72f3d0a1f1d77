#include "menus/main_mode.h"

#include "ads/ads_manager.h"
#include "engine/app/application.h"
#include "engine/app/prefs.h"
#include "engine/core/error.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_shine.h"
#include "progress/keys.h"
#include "progress/scene_names.h"

namespace menus {

namespace scenes = progress::scenes;

namespace {
// Game seconds between the day or night choice and free drive, time for the interstitial.
constexpr double free_drive_delay = 2.5;
} // namespace

void MainMode::start() {
    // A screen whose Episode 2 button is set up wrong must still let the player through, so a
    // failure here only ends the block; the rest of the screen stays usable.
    try {
        set_up();
    } catch (const engine::EngineError&) {
    }
}

void MainMode::set_up() {
    if (world().prefs().get_int(progress::keys::episode2_unlock) == 1) {
        Episode2UnlockBtn->require_component<engine::Button>().interactable = true;
        Episode2UnlockBtn->require_component<engine::UiShine>().set_enabled(true);
        ImageLock->set_active(false);
    }
    ads::AdsManager& ads = *ads::AdsManager::instance;
    ads.hideAdmobTopBanner();
    ads.showAdMobBannerTopRight();
    isDay = true;
}

void MainMode::FreeMode() {
    mainModeSelection->set_active(false);
    freeModeSelection->set_active(true);
}

void MainMode::Back() {
    mainModeSelection->set_active(true);
    freeModeSelection->set_active(false);
}

void MainMode::ParkingMode() { world().scenes().load(scenes::garage); }

void MainMode::BackToGarage() {
    loadingPanel->set_active(true);
    world().scenes().load(scenes::garage);
}

void MainMode::BacktoMain() {
    loadingPanel->set_active(true);
    world().scenes().load(scenes::main_menu);
}

void MainMode::Episode1Select() { world().scenes().load(scenes::episode1); }

void MainMode::Episode2Select() { world().scenes().load(scenes::episode2); }

void MainMode::DayMode() { start_free_drive(true); }

void MainMode::NightMode() { start_free_drive(false); }

void MainMode::start_free_drive(bool day) {
    isDay = day;
    loadingPanel->set_active(true);
    ads::AdsManager& ads = *ads::AdsManager::instance;
    ads.hideAllAdmobBanners();
    ads.showAdmobInterstitial();
    ads.showAdMobRectangleBannerBottomLeft();
    invoke("loadScene", free_drive_delay);
}

void MainMode::loadScene() { world().scenes().load(scenes::free_mode); }

void MainMode::Ad(const std::string& url) { world().application().open_url(url); }

} // namespace menus
