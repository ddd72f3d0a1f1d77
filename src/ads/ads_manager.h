#pragma once
#include <array>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>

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

    /// The 26 placements' banner views, in placement order (empty until first requested).
    std::shared_ptr<platform::BannerView> bannerViewTop, bannerViewBottom, bannerViewTopLeft, bannerViewTopRight,
        bannerViewBottomLeft, bannerViewBottomRight, bannerViewCenter, bannerViewRectangleTop,
        bannerViewRectangleBottom, bannerViewRectangleTopLeft, bannerViewRectangleTopRight,
        bannerViewRectangleBottomLeft, bannerViewRectangleBottomRight, bannerViewRectangleCenter,
        bannerViewFullAdaptiveCentre, bannerViewFullAdaptiveTop, bannerViewFullAdaptiveBottom,
        bannerViewCustomWidthAdaptiveCentre, bannerViewCustomWidthAdaptiveTop, bannerViewCustomWidthAdaptiveTopLeft,
        bannerViewCustomWidthAdaptiveTopRight, bannerViewCustomWidthAdaptiveBottom,
        bannerViewCustomWidthAdaptiveBottomLeft, bannerViewCustomWidthAdaptiveBottomRight, bannerViewSmartTop,
        bannerViewSmartBottom;
    /// The placements' loaded flags: set by a successful load, cleared by a failed one.
    bool bannerViewTopLoaded = false, bannerViewBottomLoaded = false, bannerViewTopLeftLoaded = false,
        bannerViewTopRightLoaded = false, bannerViewBottomLeftLoaded = false, bannerViewBottomRightLoaded = false,
        bannerViewCenterLoaded = false, bannerViewRectangleTopLoaded = false,
        bannerViewRectangleBottomLoaded = false, bannerViewRectangleTopLeftLoaded = false,
        bannerViewRectangleTopRightLoaded = false, bannerViewRectangleBottomLeftLoaded = false,
        bannerViewRectangleBottomRightLoaded = false, bannerViewRectangleCenterLoaded = false,
        bannerViewFullAdaptiveCentreLoaded = false, bannerViewFullAdaptiveTopLoaded = false,
        bannerViewFullAdaptiveBottomLoaded = false, bannerViewCustomWidthAdaptiveCentreLoaded = false,
        bannerViewCustomWidthAdaptiveTopLoaded = false, bannerViewCustomWidthAdaptiveTopLeftLoaded = false,
        bannerViewCustomWidthAdaptiveTopRightLoaded = false, bannerViewCustomWidthAdaptiveBottomLoaded = false,
        bannerViewCustomWidthAdaptiveBottomLeftLoaded = false,
        bannerViewCustomWidthAdaptiveBottomRightLoaded = false, bannerViewSmartTopLoaded = false,
        bannerViewSmartBottomLoaded = false;
    /// The placements' showing flags: the placement should be on screen.
    bool bannerViewTopShowing = false, bannerViewBottomShowing = false, bannerViewTopLeftShowing = false,
        bannerViewTopRightShowing = false, bannerViewBottomLeftShowing = false, bannerViewBottomRightShowing = false,
        bannerViewCenterShowing = false, bannerViewRectangleTopShowing = false,
        bannerViewRectangleBottomShowing = false, bannerViewRectangleTopLeftShowing = false,
        bannerViewRectangleTopRightShowing = false, bannerViewRectangleBottomLeftShowing = false,
        bannerViewRectangleBottomRightShowing = false, bannerViewRectangleCenterShowing = false,
        bannerViewFullAdaptiveCentreShowing = false, bannerViewFullAdaptiveTopShowing = false,
        bannerViewFullAdaptiveBottomShowing = false, bannerViewCustomWidthAdaptiveCentreShowing = false,
        bannerViewCustomWidthAdaptiveTopShowing = false, bannerViewCustomWidthAdaptiveTopLeftShowing = false,
        bannerViewCustomWidthAdaptiveTopRightShowing = false, bannerViewCustomWidthAdaptiveBottomShowing = false,
        bannerViewCustomWidthAdaptiveBottomLeftShowing = false,
        bannerViewCustomWidthAdaptiveBottomRightShowing = false, bannerViewSmartTopShowing = false,
        bannerViewSmartBottomShowing = false;
    /// Interstitial slots 0 to 4; slot k is loaded from entry k of admobInterstitialIds.
    std::shared_ptr<platform::InterstitialAd> interstitialAd0, interstitialAd1, interstitialAd2, interstitialAd3,
        interstitialAd4;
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
    /// Shows slot 0 if ready, then reloads all slots; false when it was not ready.
    bool showAdmobInter0();
    /// Slot 1, as showAdmobInter0.
    bool showAdmobInter1();
    /// Slot 2, as showAdmobInter0.
    bool showAdmobInter2();
    /// Slot 3, as showAdmobInter0.
    bool showAdmobInter3();
    /// Slot 4, as showAdmobInter0.
    bool showAdmobInter4();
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

    /// Shows placement Top (requests it on first use or after a failed load).
    void showAdMobBannerTop();
    /// Shows placement Bottom (requests it on first use or after a failed load).
    void showAdMobBannerBottom();
    /// Shows placement TopLeft (requests it on first use or after a failed load).
    void showAdMobBannerTopLeft();
    /// Shows placement TopRight (requests it on first use or after a failed load).
    void showAdMobBannerTopRight();
    /// Shows placement BottomLeft (requests it on first use or after a failed load).
    void showAdMobBannerBottomLeft();
    /// Shows placement BottomRight (requests it on first use or after a failed load).
    void showAdMobBannerBottomRight();
    /// Shows placement Center (requests it on first use or after a failed load).
    void showAdMobBannerCenter();
    /// Shows placement RectangleTop (requests it on first use or after a failed load).
    void showAdMobRectangleBannerTop();
    /// Shows placement RectangleBottom (requests it on first use or after a failed load).
    void showAdMobRectangleBannerBottom();
    /// Shows placement RectangleTopLeft (requests it on first use or after a failed load).
    void showAdMobRectangleBannerTopLeft();
    /// Shows placement RectangleTopRight (requests it on first use or after a failed load).
    void showAdMobRectangleBannerTopRight();
    /// Shows placement RectangleBottomLeft (requests it on first use or after a failed load).
    void showAdMobRectangleBannerBottomLeft();
    /// Shows placement RectangleBottomRight (requests it on first use or after a failed load).
    void showAdMobRectangleBannerBottomRight();
    /// Shows placement RectangleCenter (requests it on first use or after a failed load).
    void showAdMobRectangleBannerCenter();
    /// Shows placement FullAdaptiveCentre (requests it on first use or after a failed load).
    void showAdmobAdpativeBannerCenter();
    /// Shows placement FullAdaptiveTop (requests it on first use or after a failed load).
    void showAdmobAdpativeBannerTop();
    /// Shows placement FullAdaptiveBottom (requests it on first use or after a failed load).
    void showAdmobAdpativeBannerBottom();
    /// Shows placement CustomWidthAdaptiveTop (requests it on first use or after a failed load).
    void showAdmobAdpativeBannerTopCustomWidth();
    /// Shows placement CustomWidthAdaptiveTopLeft (requests it on first use or after a failed load).
    void showAdmobAdpativeBannerTopLeftCustomWidth();
    /// Shows placement CustomWidthAdaptiveTopRight (requests it on first use or after a failed load).
    void showAdmobAdpativeBannerTopRightCustomWidth();
    /// Shows placement CustomWidthAdaptiveBottom (requests it on first use or after a failed load).
    void showAdmobAdpativeBannerBottomCustomWidth();
    /// Shows placement CustomWidthAdaptiveBottomLeft (requests it on first use or after a failed load).
    void showAdmobAdpativeBannerBottomLeftCustomWidth();
    /// Shows placement CustomWidthAdaptiveBottomRight (requests it on first use or after a failed load).
    void showAdmobAdpativeBannerBottomRightCustomWidth();
    /// Shows placement SmartTop (requests it on first use or after a failed load).
    void showAdmobSmartBannerTop();
    /// Shows placement SmartBottom (requests it on first use or after a failed load).
    void showAdmobSmartBannerBottom();
    /// Hides the top group: Top, RectangleTop, FullAdaptiveTop, CustomWidthAdaptiveTop, SmartTop.
    void hideAdmobTopBanner();
    /// Hides the bottom group.
    void hideAdmobBottomBanner();
    /// Hides the bottom-left group.
    void hideAdmobBottomLeftBanner();
    /// Hides the bottom-right group.
    void hideAdmobBottomRightBanner();
    /// Hides the centre group.
    void hideAdmobCenterBanner();
    /// Hides the top-left group.
    void hideAdmobTopLeftBanner();
    /// Hides the top-right group.
    void hideAdmobTopRightBanner();
    /// Hides every group, in the order Top, Bottom, BottomLeft, BottomRight, Center, TopLeft, TopRight.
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
    /// Loads slot 0 (a delayed call).
    void loadAdMobInterstital0();
    /// Loads slot 1 (a delayed call).
    void loadAdMobInterstital1();
    /// Loads slot 2 (a delayed call).
    void loadAdMobInterstital2();
    /// Loads slot 3 (a delayed call).
    void loadAdMobInterstital3();
    /// Loads slot 4 (a delayed call).
    void loadAdMobInterstital4();
    /// Requests slot 0's ad with that unit id.
    void loadInterstitialAdCustom0(const std::string& id);
    /// Requests slot 1's ad with that unit id.
    void loadInterstitialAdCustom1(const std::string& id);
    /// Requests slot 2's ad with that unit id.
    void loadInterstitialAdCustom2(const std::string& id);
    /// Requests slot 3's ad with that unit id.
    void loadInterstitialAdCustom3(const std::string& id);
    /// Requests slot 4's ad with that unit id.
    void loadInterstitialAdCustom4(const std::string& id);
    /// Wires slot 0's fresh ad.
    void RegisterInterEvents0(const std::shared_ptr<platform::InterstitialAd>& ad);
    /// Wires slot 1's fresh ad.
    void RegisterInterEvents1(const std::shared_ptr<platform::InterstitialAd>& ad);
    /// Wires slot 2's fresh ad.
    void RegisterInterEvents2(const std::shared_ptr<platform::InterstitialAd>& ad);
    /// Wires slot 3's fresh ad.
    void RegisterInterEvents3(const std::shared_ptr<platform::InterstitialAd>& ad);
    /// Wires slot 4's fresh ad.
    void RegisterInterEvents4(const std::shared_ptr<platform::InterstitialAd>& ad);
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
            engine::field("bannerViewTop", &AdsManager::bannerViewTop),
            engine::field("bannerViewBottom", &AdsManager::bannerViewBottom),
            engine::field("bannerViewTopLeft", &AdsManager::bannerViewTopLeft),
            engine::field("bannerViewTopRight", &AdsManager::bannerViewTopRight),
            engine::field("bannerViewBottomLeft", &AdsManager::bannerViewBottomLeft),
            engine::field("bannerViewBottomRight", &AdsManager::bannerViewBottomRight),
            engine::field("bannerViewCenter", &AdsManager::bannerViewCenter),
            engine::field("bannerViewRectangleTop", &AdsManager::bannerViewRectangleTop),
            engine::field("bannerViewRectangleBottom", &AdsManager::bannerViewRectangleBottom),
            engine::field("bannerViewRectangleTopLeft", &AdsManager::bannerViewRectangleTopLeft),
            engine::field("bannerViewRectangleTopRight", &AdsManager::bannerViewRectangleTopRight),
            engine::field("bannerViewRectangleBottomLeft", &AdsManager::bannerViewRectangleBottomLeft),
            engine::field("bannerViewRectangleBottomRight", &AdsManager::bannerViewRectangleBottomRight),
            engine::field("bannerViewRectangleCenter", &AdsManager::bannerViewRectangleCenter),
            engine::field("bannerViewFullAdaptiveCentre", &AdsManager::bannerViewFullAdaptiveCentre),
            engine::field("bannerViewFullAdaptiveTop", &AdsManager::bannerViewFullAdaptiveTop),
            engine::field("bannerViewFullAdaptiveBottom", &AdsManager::bannerViewFullAdaptiveBottom),
            engine::field("bannerViewCustomWidthAdaptiveCentre", &AdsManager::bannerViewCustomWidthAdaptiveCentre),
            engine::field("bannerViewCustomWidthAdaptiveTop", &AdsManager::bannerViewCustomWidthAdaptiveTop),
            engine::field("bannerViewCustomWidthAdaptiveTopLeft", &AdsManager::bannerViewCustomWidthAdaptiveTopLeft),
            engine::field("bannerViewCustomWidthAdaptiveTopRight", &AdsManager::bannerViewCustomWidthAdaptiveTopRight),
            engine::field("bannerViewCustomWidthAdaptiveBottom", &AdsManager::bannerViewCustomWidthAdaptiveBottom),
            engine::field("bannerViewCustomWidthAdaptiveBottomLeft", &AdsManager::bannerViewCustomWidthAdaptiveBottomLeft),
            engine::field("bannerViewCustomWidthAdaptiveBottomRight", &AdsManager::bannerViewCustomWidthAdaptiveBottomRight),
            engine::field("bannerViewSmartTop", &AdsManager::bannerViewSmartTop),
            engine::field("bannerViewSmartBottom", &AdsManager::bannerViewSmartBottom),
            engine::field("bannerViewTopLoaded", &AdsManager::bannerViewTopLoaded),
            engine::field("bannerViewBottomLoaded", &AdsManager::bannerViewBottomLoaded),
            engine::field("bannerViewTopLeftLoaded", &AdsManager::bannerViewTopLeftLoaded),
            engine::field("bannerViewTopRightLoaded", &AdsManager::bannerViewTopRightLoaded),
            engine::field("bannerViewBottomLeftLoaded", &AdsManager::bannerViewBottomLeftLoaded),
            engine::field("bannerViewBottomRightLoaded", &AdsManager::bannerViewBottomRightLoaded),
            engine::field("bannerViewCenterLoaded", &AdsManager::bannerViewCenterLoaded),
            engine::field("bannerViewRectangleTopLoaded", &AdsManager::bannerViewRectangleTopLoaded),
            engine::field("bannerViewRectangleBottomLoaded", &AdsManager::bannerViewRectangleBottomLoaded),
            engine::field("bannerViewRectangleTopLeftLoaded", &AdsManager::bannerViewRectangleTopLeftLoaded),
            engine::field("bannerViewRectangleTopRightLoaded", &AdsManager::bannerViewRectangleTopRightLoaded),
            engine::field("bannerViewRectangleBottomLeftLoaded", &AdsManager::bannerViewRectangleBottomLeftLoaded),
            engine::field("bannerViewRectangleBottomRightLoaded", &AdsManager::bannerViewRectangleBottomRightLoaded),
            engine::field("bannerViewRectangleCenterLoaded", &AdsManager::bannerViewRectangleCenterLoaded),
            engine::field("bannerViewFullAdaptiveCentreLoaded", &AdsManager::bannerViewFullAdaptiveCentreLoaded),
            engine::field("bannerViewFullAdaptiveTopLoaded", &AdsManager::bannerViewFullAdaptiveTopLoaded),
            engine::field("bannerViewFullAdaptiveBottomLoaded", &AdsManager::bannerViewFullAdaptiveBottomLoaded),
            engine::field("bannerViewCustomWidthAdaptiveCentreLoaded", &AdsManager::bannerViewCustomWidthAdaptiveCentreLoaded),
            engine::field("bannerViewCustomWidthAdaptiveTopLoaded", &AdsManager::bannerViewCustomWidthAdaptiveTopLoaded),
            engine::field("bannerViewCustomWidthAdaptiveTopLeftLoaded", &AdsManager::bannerViewCustomWidthAdaptiveTopLeftLoaded),
            engine::field("bannerViewCustomWidthAdaptiveTopRightLoaded", &AdsManager::bannerViewCustomWidthAdaptiveTopRightLoaded),
            engine::field("bannerViewCustomWidthAdaptiveBottomLoaded", &AdsManager::bannerViewCustomWidthAdaptiveBottomLoaded),
            engine::field("bannerViewCustomWidthAdaptiveBottomLeftLoaded", &AdsManager::bannerViewCustomWidthAdaptiveBottomLeftLoaded),
            engine::field("bannerViewCustomWidthAdaptiveBottomRightLoaded", &AdsManager::bannerViewCustomWidthAdaptiveBottomRightLoaded),
            engine::field("bannerViewSmartTopLoaded", &AdsManager::bannerViewSmartTopLoaded),
            engine::field("bannerViewSmartBottomLoaded", &AdsManager::bannerViewSmartBottomLoaded),
            engine::field("bannerViewTopShowing", &AdsManager::bannerViewTopShowing),
            engine::field("bannerViewBottomShowing", &AdsManager::bannerViewBottomShowing),
            engine::field("bannerViewTopLeftShowing", &AdsManager::bannerViewTopLeftShowing),
            engine::field("bannerViewTopRightShowing", &AdsManager::bannerViewTopRightShowing),
            engine::field("bannerViewBottomLeftShowing", &AdsManager::bannerViewBottomLeftShowing),
            engine::field("bannerViewBottomRightShowing", &AdsManager::bannerViewBottomRightShowing),
            engine::field("bannerViewCenterShowing", &AdsManager::bannerViewCenterShowing),
            engine::field("bannerViewRectangleTopShowing", &AdsManager::bannerViewRectangleTopShowing),
            engine::field("bannerViewRectangleBottomShowing", &AdsManager::bannerViewRectangleBottomShowing),
            engine::field("bannerViewRectangleTopLeftShowing", &AdsManager::bannerViewRectangleTopLeftShowing),
            engine::field("bannerViewRectangleTopRightShowing", &AdsManager::bannerViewRectangleTopRightShowing),
            engine::field("bannerViewRectangleBottomLeftShowing", &AdsManager::bannerViewRectangleBottomLeftShowing),
            engine::field("bannerViewRectangleBottomRightShowing", &AdsManager::bannerViewRectangleBottomRightShowing),
            engine::field("bannerViewRectangleCenterShowing", &AdsManager::bannerViewRectangleCenterShowing),
            engine::field("bannerViewFullAdaptiveCentreShowing", &AdsManager::bannerViewFullAdaptiveCentreShowing),
            engine::field("bannerViewFullAdaptiveTopShowing", &AdsManager::bannerViewFullAdaptiveTopShowing),
            engine::field("bannerViewFullAdaptiveBottomShowing", &AdsManager::bannerViewFullAdaptiveBottomShowing),
            engine::field("bannerViewCustomWidthAdaptiveCentreShowing", &AdsManager::bannerViewCustomWidthAdaptiveCentreShowing),
            engine::field("bannerViewCustomWidthAdaptiveTopShowing", &AdsManager::bannerViewCustomWidthAdaptiveTopShowing),
            engine::field("bannerViewCustomWidthAdaptiveTopLeftShowing", &AdsManager::bannerViewCustomWidthAdaptiveTopLeftShowing),
            engine::field("bannerViewCustomWidthAdaptiveTopRightShowing", &AdsManager::bannerViewCustomWidthAdaptiveTopRightShowing),
            engine::field("bannerViewCustomWidthAdaptiveBottomShowing", &AdsManager::bannerViewCustomWidthAdaptiveBottomShowing),
            engine::field("bannerViewCustomWidthAdaptiveBottomLeftShowing", &AdsManager::bannerViewCustomWidthAdaptiveBottomLeftShowing),
            engine::field("bannerViewCustomWidthAdaptiveBottomRightShowing", &AdsManager::bannerViewCustomWidthAdaptiveBottomRightShowing),
            engine::field("bannerViewSmartTopShowing", &AdsManager::bannerViewSmartTopShowing),
            engine::field("bannerViewSmartBottomShowing", &AdsManager::bannerViewSmartBottomShowing),
            engine::field("interstitialAd0", &AdsManager::interstitialAd0),
            engine::field("interstitialAd1", &AdsManager::interstitialAd1),
            engine::field("interstitialAd2", &AdsManager::interstitialAd2),
            engine::field("interstitialAd3", &AdsManager::interstitialAd3),
            engine::field("interstitialAd4", &AdsManager::interstitialAd4),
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
            engine::method("showAdmobInter0", &AdsManager::showAdmobInter0),
            engine::method("showAdmobInter1", &AdsManager::showAdmobInter1),
            engine::method("showAdmobInter2", &AdsManager::showAdmobInter2),
            engine::method("showAdmobInter3", &AdsManager::showAdmobInter3),
            engine::method("showAdmobInter4", &AdsManager::showAdmobInter4),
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
            engine::method("showAdMobBannerTop", &AdsManager::showAdMobBannerTop),
            engine::method("showAdMobBannerBottom", &AdsManager::showAdMobBannerBottom),
            engine::method("showAdMobBannerTopLeft", &AdsManager::showAdMobBannerTopLeft),
            engine::method("showAdMobBannerTopRight", &AdsManager::showAdMobBannerTopRight),
            engine::method("showAdMobBannerBottomLeft", &AdsManager::showAdMobBannerBottomLeft),
            engine::method("showAdMobBannerBottomRight", &AdsManager::showAdMobBannerBottomRight),
            engine::method("showAdMobBannerCenter", &AdsManager::showAdMobBannerCenter),
            engine::method("showAdMobRectangleBannerTop", &AdsManager::showAdMobRectangleBannerTop),
            engine::method("showAdMobRectangleBannerBottom", &AdsManager::showAdMobRectangleBannerBottom),
            engine::method("showAdMobRectangleBannerTopLeft", &AdsManager::showAdMobRectangleBannerTopLeft),
            engine::method("showAdMobRectangleBannerTopRight", &AdsManager::showAdMobRectangleBannerTopRight),
            engine::method("showAdMobRectangleBannerBottomLeft", &AdsManager::showAdMobRectangleBannerBottomLeft),
            engine::method("showAdMobRectangleBannerBottomRight", &AdsManager::showAdMobRectangleBannerBottomRight),
            engine::method("showAdMobRectangleBannerCenter", &AdsManager::showAdMobRectangleBannerCenter),
            engine::method("showAdmobAdpativeBannerCenter", &AdsManager::showAdmobAdpativeBannerCenter),
            engine::method("showAdmobAdpativeBannerTop", &AdsManager::showAdmobAdpativeBannerTop),
            engine::method("showAdmobAdpativeBannerBottom", &AdsManager::showAdmobAdpativeBannerBottom),
            engine::method("showAdmobAdpativeBannerTopCustomWidth", &AdsManager::showAdmobAdpativeBannerTopCustomWidth),
            engine::method("showAdmobAdpativeBannerTopLeftCustomWidth", &AdsManager::showAdmobAdpativeBannerTopLeftCustomWidth),
            engine::method("showAdmobAdpativeBannerTopRightCustomWidth", &AdsManager::showAdmobAdpativeBannerTopRightCustomWidth),
            engine::method("showAdmobAdpativeBannerBottomCustomWidth", &AdsManager::showAdmobAdpativeBannerBottomCustomWidth),
            engine::method("showAdmobAdpativeBannerBottomLeftCustomWidth", &AdsManager::showAdmobAdpativeBannerBottomLeftCustomWidth),
            engine::method("showAdmobAdpativeBannerBottomRightCustomWidth", &AdsManager::showAdmobAdpativeBannerBottomRightCustomWidth),
            engine::method("showAdmobSmartBannerTop", &AdsManager::showAdmobSmartBannerTop),
            engine::method("showAdmobSmartBannerBottom", &AdsManager::showAdmobSmartBannerBottom),
            engine::method("hideAdmobTopBanner", &AdsManager::hideAdmobTopBanner),
            engine::method("hideAdmobBottomBanner", &AdsManager::hideAdmobBottomBanner),
            engine::method("hideAdmobBottomLeftBanner", &AdsManager::hideAdmobBottomLeftBanner),
            engine::method("hideAdmobBottomRightBanner", &AdsManager::hideAdmobBottomRightBanner),
            engine::method("hideAdmobCenterBanner", &AdsManager::hideAdmobCenterBanner),
            engine::method("hideAdmobTopLeftBanner", &AdsManager::hideAdmobTopLeftBanner),
            engine::method("hideAdmobTopRightBanner", &AdsManager::hideAdmobTopRightBanner),
            engine::method("hideAllAdmobBanners", &AdsManager::hideAllAdmobBanners),
            engine::method("HideBannersForAppOpenAd", &AdsManager::HideBannersForAppOpenAd),
            engine::method("ShowBannersForAppOpenAd", &AdsManager::ShowBannersForAppOpenAd),
            engine::method("checkForAdIds", &AdsManager::checkForAdIds),
            engine::method("OnInitializationComp", &AdsManager::OnInitializationComp),
            engine::method("tryToLoadAllInterstitials", &AdsManager::tryToLoadAllInterstitials),
            engine::method("loadAdMobInterstital0", &AdsManager::loadAdMobInterstital0),
            engine::method("loadAdMobInterstital1", &AdsManager::loadAdMobInterstital1),
            engine::method("loadAdMobInterstital2", &AdsManager::loadAdMobInterstital2),
            engine::method("loadAdMobInterstital3", &AdsManager::loadAdMobInterstital3),
            engine::method("loadAdMobInterstital4", &AdsManager::loadAdMobInterstital4),
            engine::method("loadInterstitialAdCustom0", &AdsManager::loadInterstitialAdCustom0),
            engine::method("loadInterstitialAdCustom1", &AdsManager::loadInterstitialAdCustom1),
            engine::method("loadInterstitialAdCustom2", &AdsManager::loadInterstitialAdCustom2),
            engine::method("loadInterstitialAdCustom3", &AdsManager::loadInterstitialAdCustom3),
            engine::method("loadInterstitialAdCustom4", &AdsManager::loadInterstitialAdCustom4),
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
    };
    /// The 26 placements in field order.
    static const std::array<Placement, 26>& placements();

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
    void show_placement(int p);
    /// Hides the placements listed, in order.
    void hide_group(std::initializer_list<int> group);
    /// The banner unit id for the next request (rotates bannerInc).
    std::string next_banner_id();
    /// Creates, requests and wires a view with that request.
    std::shared_ptr<platform::BannerView> request_banner(std::shared_ptr<platform::BannerView> view, platform::AdSize size,
                                                         platform::AdPosition position, const platform::AdRequest& request);
    /// The completion of a rewarded format's load: the fresh ad takes `slot` (an older one there
    /// is destroyed) and gets its handlers.
    template <class Ad>
    auto keep_loaded(std::shared_ptr<Ad> AdsManager::*slot, void (AdsManager::*wire)(const std::shared_ptr<Ad>&));
    /// A rewarded format's handlers: showing marks an ad on screen; closing clears that and loads
    /// the next one with `reload`.
    template <class Ad> void wire_rewarded(const std::shared_ptr<Ad>& ad, void (AdsManager::*reload)());
};

} // namespace ads
