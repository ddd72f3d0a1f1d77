/*
 * Runs the start-up sequence as one timed routine, launched by name once the component has
 * published itself as the shared instance. The waits add up to 2 + 1 + 3 + 4 = 10 seconds, and the
 * scene load comes last.
 */
#include "menus/splashcontroller.h"

#include "ads/ads_manager.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "progress/scene_names.h"

namespace menus {

void splashcontroller::start() {
    instance = engine::Ref<splashcontroller>(this);
    world().time().set_time_scale(1);
    start_routine("waitnewscene");
}

engine::Routine splashcontroller::waitnewscene() {
    co_await engine::wait_seconds(2);
    Blackpanel->set_active(true);
    co_await engine::wait_seconds(1);
    Blackpanel->set_active(false);
    Logo->set_active(false);
    Loadingpanel->set_active(true);
    ads::AdsManager& ads = *ads::AdsManager::instance;
    ads.showAdMobBannerTopLeft();
    ads.showAdMobRectangleBannerBottomLeft();
    co_await engine::wait_seconds(3);
    // Read afresh after the wait, so the call goes to whichever manager is current by then.
    ads::AdsManager::instance->showAdmobInterstitial();
    co_await engine::wait_seconds(4);
    Music->play();
    world().scenes().load(progress::scenes::main_menu);
}

} // namespace menus
