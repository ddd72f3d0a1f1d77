#pragma once
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>

#include "ads/ad_slot_list.h"
#include "ads/screen_orientation.h"
#include "engine/core/component.h"
#include "engine/core/list.h"
#include "engine/core/ref.h"
#include "engine/reflect/named_enum.h"
#include "engine/reflect/type_info.h"
#include "platform/ad_sdk.h"

namespace ads {

/// The ad service: the one object every screen reaches through `instance`. It lives on an object
/// of the start-up scene, survives every scene load, drives the advertising SDK and holds all
/// advertising state: 26 banner placements, five interstitial slots, a rewarded interstitial, a
/// rewarded ad and an app-open ad. SDK answers reach it on the main thread only.
class AdsManager : public engine::Component {
  public:
    /// The live ad service; empty until the first one starts. Screens reach through it unchecked:
    /// a scene run without the start-up scene has none, and the empty reference then throws, so
    /// the callback guard logs which component lacked the service and the frame goes on.
    static inline engine::Ref<AdsManager> instance;

    // The placements' fields in three runs, each in placement order.
#define OFFROAD_VIEW_FIELD(P, ...) std::shared_ptr<platform::BannerView> bannerView##P;
#define OFFROAD_LOADED_FIELD(P, ...) bool bannerView##P##Loaded = false;
#define OFFROAD_SHOWING_FIELD(P, ...) bool bannerView##P##Showing = false;
    /// Each placement's banner view (empty until first requested).
    OFFROAD_BANNER_PLACEMENTS(OFFROAD_VIEW_FIELD, OFFROAD_VIEW_FIELD)
    /// Each placement's loaded flag: set by a successful load, cleared by a failed one.
    OFFROAD_BANNER_PLACEMENTS(OFFROAD_LOADED_FIELD, OFFROAD_LOADED_FIELD)
    /// Each placement's showing flag: the placement should be on screen.
    OFFROAD_BANNER_PLACEMENTS(OFFROAD_SHOWING_FIELD, OFFROAD_SHOWING_FIELD)
#undef OFFROAD_VIEW_FIELD
#undef OFFROAD_LOADED_FIELD
#undef OFFROAD_SHOWING_FIELD
#define OFFROAD_SLOT_FIELD(k, delay) std::shared_ptr<platform::InterstitialAd> interstitialAd##k;
    /// Each interstitial slot; slot k is loaded from entry k of admobInterstitialIds.
    OFFROAD_INTERSTITIAL_SLOTS(OFFROAD_SLOT_FIELD)
#undef OFFROAD_SLOT_FIELD
    /// The rewarded interstitial.
    std::shared_ptr<platform::RewardedInterstitialAd> rewardedInterstitialAD;
    /// The rewarded ad.
    std::shared_ptr<platform::RewardedAd> videoAD;
    /// The app-open ad.
    std::shared_ptr<platform::AppOpenAd> thisAppOpenAd;
    /// Configured orientation; nothing reads it.
    ScreenOrientation screenOrientation = ScreenOrientation::LandscapeLeft;
    /// App-open ads are loaded at initialisation and shown on return from the background.
    bool showAppOpenAd = false;
    /// Switches the low-memory gate on.
    bool StopShowingAdsOnLowEndDevices = false;
    /// Banner ad unit ids, used in turn.
    engine::List<std::string> admobBannerIds;
    /// Entry k is the unit id of interstitial slot k; entries after the fifth are never used.
    engine::List<std::string> admobInterstitialIds;
    /// Unit id of the rewarded interstitial.
    std::string admobRewardedInterstitialID;
    /// Unit id of the rewarded ad.
    std::string admobRewardedVideoID;
    /// Unit id of the app-open ad.
    std::string appOpenAdID;
    /// Every load uses the test unit ids instead of the configured ones.
    bool ShowTestAds = false;
    /// Memory threshold of the gate in MB; forced to 2048 at start-up.
    int minRamSize = 2048;
    /// From the impression of an interstitial or rewarded ad until it is closed.
    bool isAdAlreadyShowing = false;
    /// The device's memory in MB.
    float deviceRam = 0.0f;
    /// The app has been in the background since the last full-screen ad closed.
    bool wentToBackground = false;
    /// Index of the next entry of admobBannerIds to use.
    int bannerInc = 0;
    /// From the impression of an app-open ad until it is closed or fails to show.
    bool isShowingAppOpenAd = false;

    /// Start-up: one service per run, the gate's inputs, and survival across scene loads.
    void awake() override;
    /// Background and return: the app-open ad follows a return.
    void on_application_pause(bool paused) override;

    /// Initialises the SDK and starts the load schedule; called once, by the consent step.
    void InitializeAdmob();
    /// Shows the first ready interstitial slot, then reloads all slots.
    void showAdmobInterstitial();
#define OFFROAD_SLOT_SHOW(k, delay) bool showAdmobInter##k();
    /// Per slot: shows it if ready, then reloads all slots; false when it was not ready.
    OFFROAD_INTERSTITIAL_SLOTS(OFFROAD_SLOT_SHOW)
#undef OFFROAD_SLOT_SHOW
    /// The rewarded interstitial is ready (false while the gate is closed).
    bool checkIfAdmobRewardedInterstitialIsLoaded();
    /// Shows the rewarded interstitial if ready, else starts loading it.
    void ShowAdmobRewardedInterstitial();
    /// Shows the rewarded ad if ready, else starts loading it.
    void ShowAdmobRewardedVideoAd();
    /// The rewarded ad is ready; a present but unready one is reloaded.
    bool CheckIfAdmobRewardedVideoIsReady();
    /// The rewarded ad or, failing that, the rewarded interstitial is ready.
    bool CheckIfAdmobRewardVideoRewardInterIsLoaded();
    /// Shows the rewarded ad, else the rewarded interstitial, else reloads both.
    void ShowAdmobRewardVideoRewardInter();
    /// Discards the app-open ad and loads a new one.
    void LoadAppOpenAd();
    /// Shows the app-open ad if ready, else starts loading one.
    void ShowAdmobAppOpenAd();
    /// The app-open ad is ready.
    bool IsAdAvailable();

#define OFFROAD_PLACEMENT_SHOW(P, size, position, rank, show) void show();
    /// Per placement but one: shows it (requests it on first use or after a failed load).
    OFFROAD_BANNER_PLACEMENTS(OFFROAD_PLACEMENT_SHOW, OFFROAD_LIST_SKIP)
#undef OFFROAD_PLACEMENT_SHOW
#define OFFROAD_GROUP_HIDE(position, hide) void hide();
    /// Per screen position: hides its placements, in field order; their showing flags drop.
    OFFROAD_BANNER_HIDE_GROUPS(OFFROAD_GROUP_HIDE)
#undef OFFROAD_GROUP_HIDE
    /// Hides every group, in the order of the hide-group list (Top, Bottom, ..., TopRight).
    void hideAllAdmobBanners();
    /// Hides one view if there is one; no flag changes.
    void hideAdMobBanner(const std::shared_ptr<platform::BannerView>& view);
    /// Destroys `view` if any, then creates, requests and returns a new one with the next id.
    std::shared_ptr<platform::BannerView> showAdmobBanner(std::shared_ptr<platform::BannerView> view,
                                                          platform::AdSize size, platform::AdPosition position);
    /// As showAdmobBanner, with the "collapsible" extra for the top and bottom positions.
    std::shared_ptr<platform::BannerView> ShowAdmobBannerCollapsible(std::shared_ptr<platform::BannerView> view,
                                                                     platform::AdSize size,
                                                                     platform::AdPosition position);
    /// Wires a view's loaded and load-failed events to changeBannerBools.
    void ListenToAdEvents(const std::shared_ptr<platform::BannerView>& view);
    /// Sets the loaded and showing flags of the placement holding `view`.
    void changeBannerBools(const std::shared_ptr<platform::BannerView>& view, bool state);
    /// Hides the showing banners while the app-open ad is up; flags unchanged.
    void HideBannersForAppOpenAd();
    /// Shows them again once it has gone.
    void ShowBannersForAppOpenAd();

    /// Fills empty configured ids with the test ids.
    void checkForAdIds();
    /// The load schedule, once the SDK is ready.
    void OnInitializationComp();
    /// Schedules the five staggered interstitial loads.
    void tryToLoadAllInterstitials();
#define OFFROAD_SLOT_LOAD(k, delay) void loadAdMobInterstital##k();
#define OFFROAD_SLOT_LOAD_WITH(k, delay) void loadInterstitialAdCustom##k(const std::string& id);
#define OFFROAD_SLOT_REGISTER(k, delay)                                                                            \
    void RegisterInterEvents##k(const std::shared_ptr<platform::InterstitialAd>& ad);
    /// Per slot: loads it (a delayed call).
    OFFROAD_INTERSTITIAL_SLOTS(OFFROAD_SLOT_LOAD)
    /// Per slot: requests its ad with that unit id.
    OFFROAD_INTERSTITIAL_SLOTS(OFFROAD_SLOT_LOAD_WITH)
    /// Per slot: wires its fresh ad.
    OFFROAD_INTERSTITIAL_SLOTS(OFFROAD_SLOT_REGISTER)
#undef OFFROAD_SLOT_LOAD
#undef OFFROAD_SLOT_LOAD_WITH
#undef OFFROAD_SLOT_REGISTER
    /// Loads the rewarded interstitial (also a delayed call).
    void loadAdmobRewardedInterstitial();
    /// Wires the fresh rewarded interstitial.
    void RegisterRewardedInterEventHandlers(const std::shared_ptr<platform::RewardedInterstitialAd>& ad);
    /// Loads the rewarded ad (also a delayed call).
    void LoadVideoAD();
    /// Wires the fresh rewarded ad.
    void RegisterRewardedVideoEventHandlers(const std::shared_ptr<platform::RewardedAd>& ad);
    /// Wires the fresh app-open ad.
    void RegisterAppOpenEventHandlers(const std::shared_ptr<platform::AppOpenAd>& ad);
    /// A new empty ad request.
    platform::AdRequest CreateAdRequest();
    /// Shows the app-open ad after a return from the background (a delayed call).
    void DelayInAppOpen();

    /// What scene data sets and scripts read.
    static constexpr auto fields() {
        return std::tuple{
            engine::field("instance", &AdsManager::instance),
#define OFFROAD_VIEW_ENTRY(P, ...) engine::field("bannerView" #P, &AdsManager::bannerView##P),
#define OFFROAD_LOADED_ENTRY(P, ...) engine::field("bannerView" #P "Loaded", &AdsManager::bannerView##P##Loaded),
#define OFFROAD_SHOWING_ENTRY(P, ...) engine::field("bannerView" #P "Showing", &AdsManager::bannerView##P##Showing),
#define OFFROAD_SLOT_ENTRY(k, delay) engine::field("interstitialAd" #k, &AdsManager::interstitialAd##k),
            OFFROAD_BANNER_PLACEMENTS(OFFROAD_VIEW_ENTRY, OFFROAD_VIEW_ENTRY)
                OFFROAD_BANNER_PLACEMENTS(OFFROAD_LOADED_ENTRY, OFFROAD_LOADED_ENTRY)
                    OFFROAD_BANNER_PLACEMENTS(OFFROAD_SHOWING_ENTRY, OFFROAD_SHOWING_ENTRY)
                        OFFROAD_INTERSTITIAL_SLOTS(OFFROAD_SLOT_ENTRY)
#undef OFFROAD_VIEW_ENTRY
#undef OFFROAD_LOADED_ENTRY
#undef OFFROAD_SHOWING_ENTRY
#undef OFFROAD_SLOT_ENTRY
                            engine::field("rewardedInterstitialAD", &AdsManager::rewardedInterstitialAD),
            engine::field("videoAD", &AdsManager::videoAD),
            engine::field("thisAppOpenAd", &AdsManager::thisAppOpenAd),
            engine::field("screenOrientation", &AdsManager::screenOrientation),
            engine::field("showAppOpenAd", &AdsManager::showAppOpenAd),
            engine::field("StopShowingAdsOnLowEndDevices", &AdsManager::StopShowingAdsOnLowEndDevices),
            engine::field("admobBannerIds", &AdsManager::admobBannerIds),
            engine::field("admobInterstitialIds", &AdsManager::admobInterstitialIds),
            engine::field("admobRewardedInterstitialID", &AdsManager::admobRewardedInterstitialID),
            engine::field("admobRewardedVideoID", &AdsManager::admobRewardedVideoID),
            engine::field("appOpenAdID", &AdsManager::appOpenAdID),
            engine::field("ShowTestAds", &AdsManager::ShowTestAds),
            engine::field("minRamSize", &AdsManager::minRamSize),
            engine::field("isAdAlreadyShowing", &AdsManager::isAdAlreadyShowing),
            engine::field("deviceRam", &AdsManager::deviceRam),
            engine::field("wentToBackground", &AdsManager::wentToBackground),
            engine::field("bannerInc", &AdsManager::bannerInc),
            engine::field("isShowingAppOpenAd", &AdsManager::isShowingAppOpenAd),
        };
    }
    /// What screens, buttons, scripts and delayed calls may call by name.
    static constexpr auto methods() {
        return std::tuple{
            engine::method("InitializeAdmob", &AdsManager::InitializeAdmob),
            engine::method("showAdmobInterstitial", &AdsManager::showAdmobInterstitial),
#define OFFROAD_SLOT_SHOW_ENTRY(k, delay) engine::method("showAdmobInter" #k, &AdsManager::showAdmobInter##k),
            OFFROAD_INTERSTITIAL_SLOTS(OFFROAD_SLOT_SHOW_ENTRY)
#undef OFFROAD_SLOT_SHOW_ENTRY
                engine::method("checkIfAdmobRewardedInterstitialIsLoaded",
                               &AdsManager::checkIfAdmobRewardedInterstitialIsLoaded),
            engine::method("ShowAdmobRewardedInterstitial", &AdsManager::ShowAdmobRewardedInterstitial),
            engine::method("ShowAdmobRewardedVideoAd", &AdsManager::ShowAdmobRewardedVideoAd),
            engine::method("CheckIfAdmobRewardedVideoIsReady", &AdsManager::CheckIfAdmobRewardedVideoIsReady),
            engine::method("CheckIfAdmobRewardVideoRewardInterIsLoaded",
                           &AdsManager::CheckIfAdmobRewardVideoRewardInterIsLoaded),
            engine::method("ShowAdmobRewardVideoRewardInter", &AdsManager::ShowAdmobRewardVideoRewardInter),
            engine::method("LoadAppOpenAd", &AdsManager::LoadAppOpenAd),
            engine::method("ShowAdmobAppOpenAd", &AdsManager::ShowAdmobAppOpenAd),
            engine::method("IsAdAvailable", &AdsManager::IsAdAvailable),
#define OFFROAD_SHOW_ENTRY(P, size, position, rank, show) engine::method(#show, &AdsManager::show),
#define OFFROAD_HIDE_ENTRY(position, hide) engine::method(#hide, &AdsManager::hide),
            OFFROAD_BANNER_PLACEMENTS(OFFROAD_SHOW_ENTRY, OFFROAD_LIST_SKIP)
                OFFROAD_BANNER_HIDE_GROUPS(OFFROAD_HIDE_ENTRY)
#undef OFFROAD_SHOW_ENTRY
#undef OFFROAD_HIDE_ENTRY
                    engine::method("hideAllAdmobBanners", &AdsManager::hideAllAdmobBanners),
            engine::method("HideBannersForAppOpenAd", &AdsManager::HideBannersForAppOpenAd),
            engine::method("ShowBannersForAppOpenAd", &AdsManager::ShowBannersForAppOpenAd),
            engine::method("checkForAdIds", &AdsManager::checkForAdIds),
            engine::method("OnInitializationComp", &AdsManager::OnInitializationComp),
            engine::method("tryToLoadAllInterstitials", &AdsManager::tryToLoadAllInterstitials),
#define OFFROAD_SLOT_LOAD_ENTRY(k, delay)                                                                          \
    engine::method("loadAdMobInterstital" #k, &AdsManager::loadAdMobInterstital##k),
#define OFFROAD_SLOT_LOAD_WITH_ENTRY(k, delay)                                                                     \
    engine::method("loadInterstitialAdCustom" #k, &AdsManager::loadInterstitialAdCustom##k),
            OFFROAD_INTERSTITIAL_SLOTS(OFFROAD_SLOT_LOAD_ENTRY)
                OFFROAD_INTERSTITIAL_SLOTS(OFFROAD_SLOT_LOAD_WITH_ENTRY)
#undef OFFROAD_SLOT_LOAD_ENTRY
#undef OFFROAD_SLOT_LOAD_WITH_ENTRY
                    engine::method("loadAdmobRewardedInterstitial", &AdsManager::loadAdmobRewardedInterstitial),
            engine::method("LoadVideoAD", &AdsManager::LoadVideoAD),
            engine::method("DelayInAppOpen", &AdsManager::DelayInAppOpen),
        };
    }

    /// One banner placement: its three fields, size kind and position.
    struct Placement {
        /// The view field.
        std::shared_ptr<platform::BannerView> AdsManager::*view;
        /// The loaded flag.
        bool AdsManager::*loaded;
        /// The showing flag.
        bool AdsManager::*showing;
        /// Size kind.
        platform::AdSize size;
        /// Position.
        platform::AdPosition position;
        /// The fields' suffix ("Top" for bannerViewTop), for logs and tests.
        const char* name;
    };
    /// The placements in field order.
    static const std::array<Placement, banner_placement_count>& placements();

  private:
    /// The low-memory gate is closed: no load, no show, every readiness check false.
    bool gate_closed() const;
    /// The run's advertising SDK.
    platform::AdSdk& sdk() const;
    /// Interstitial slot k.
    std::shared_ptr<platform::InterstitialAd>& interstitial_slot(int k);
    /// Steps 1 to 4 of loading slot k.
    void load_slot(int k);
    /// Requests slot k's ad with that unit id.
    void load_slot_with(int k, const std::string& id);
    /// Wires slot k's fresh ad.
    void register_slot_events(int k, const std::shared_ptr<platform::InterstitialAd>& ad);
    /// Slot k holds an ad the SDK can show.
    bool slot_ready(int k);
    /// showAdmobInter0 to 4.
    bool show_slot(int k);
    /// The show operation of placement p.
    void show_placement(BannerPlacement p);
    /// Hides the placements at that position, in field order.
    void hide_group(platform::AdPosition position);
    /// The banner unit id for the next request (rotates bannerInc).
    std::string next_banner_id();
    /// Creates, requests and wires a view with that request.
    std::shared_ptr<platform::BannerView> request_banner(std::shared_ptr<platform::BannerView> view,
                                                         platform::AdSize size, platform::AdPosition position,
                                                         const platform::AdRequest& request);
    /// The completion of a rewarded format's load: the fresh ad takes `slot` (an older one there
    /// is destroyed) and gets its handlers.
    template <class Ad>
    auto keep_loaded(std::shared_ptr<Ad> AdsManager::*slot, void (AdsManager::*wire)(const std::shared_ptr<Ad>&));
    /// A rewarded format's handlers: showing marks an ad on screen; closing clears that and loads
    /// the next one with `reload`.
    template <class Ad> void wire_rewarded(const std::shared_ptr<Ad>& ad, void (AdsManager::*reload)());
};

} // namespace ads
