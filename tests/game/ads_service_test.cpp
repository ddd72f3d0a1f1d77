// The ad service core: start-up, the low-memory gate, ad unit ids, the load schedule, the
// full-screen formats and the return from the background.
#include <gtest/gtest.h>

#include "ads_world.h"
#include "engine/scene/scene_manager.h"

using ads::AdsManager;
using ads_test::AdsWorld;
using ads_test::started_service;
namespace test_ids = platform::test_ad_units;

namespace {

// Every handle of the five slots and the three other formats, as held now.
int held_handles(const AdsManager& m) {
    // Double negation turns each handle into 0 or 1, so the sum runs from 0, nothing loaded, to 8,
    // everything loaded.
    return !!m.interstitialAd0 + !!m.interstitialAd1 + !!m.interstitialAd2 + !!m.interstitialAd3 +
           !!m.interstitialAd4 + !!m.rewardedInterstitialAD + !!m.videoAD + !!m.thisAppOpenAd;
}

} // namespace

TEST(AdsManagerStartup, OneServicePerRunSurvivingSceneLoads) {
    AdsWorld w;
    AdsManager& first = w.add_service("First");
    EXPECT_EQ(AdsManager::instance.get(), &first);
    AdsManager& second = w.add_service("Second");
    // The second one goes with its object at the end of the frame; the first stays the instance.
    EXPECT_TRUE(second.game_object().is_destroying());
    // Destruction is deferred to the end of the frame, so the second object can only be looked
    // for, and found gone, after this.
    w.frames(1);
    EXPECT_EQ(AdsManager::instance.get(), &first);
    EXPECT_EQ(w.world().find("Second"), nullptr);

    // The five-second delay is far longer than the few frames run here, so the call is still
    // pending after the scene change unless the load dropped it.
    first.invoke("LoadVideoAD", 5.0);
    w.world().scenes().load("junglemode");
    w.frames(2);
    ASSERT_EQ(w.world().scenes().active_scene_name(), "junglemode");
    EXPECT_EQ(AdsManager::instance.get(), &first);
    EXPECT_TRUE(first.is_invoking("LoadVideoAD")) << "its delayed calls live on with it";
}

TEST(AdsManagerStartup, MemoryThresholdIsForcedAndDeviceMemoryRead) {
    AdsWorld w({}, 3072);
    // The object is inactive while the component is added, so the field can be set before the
    // service wakes, as values from a scene file would be. Activating it then overwrites 512 with
    // 2048.
    engine::GameObject& o = w.world().create_object("AdsManager");
    o.set_active(false);
    AdsManager& m = o.add_component<AdsManager>();
    m.minRamSize = 512; // what a scene might say
    o.set_active(true);
    EXPECT_EQ(m.minRamSize, 2048);
    EXPECT_FLOAT_EQ(m.deviceRam, 3072.0f);
}

// The gate: with the switch on, a device below 2048 MB gets nothing at all.
TEST(AdsManagerGate, LowMemoryDevicesGetNoAds) {
    // 2047 and 2048 sit on either side of the limit, which itself still counts as enough memory.
    // The last case shows that with the switch off even 1024 MB gets ads.
    struct Case {
        int memory;
        bool stop_on_low_end;
        bool ads;
    };
    for (Case c :
         {Case{1024, true, false}, Case{2047, true, false}, Case{2048, true, true}, Case{1024, false, true}}) {
        SCOPED_TRACE(testing::Message() << c.memory << " MB, switch " << c.stop_on_low_end);
        AdsWorld w({}, c.memory);
        AdsManager& m = started_service(w, true);
        m.StopShowingAdsOnLowEndDevices = c.stop_on_low_end;
        // By now started_service has run with the switch as it was, so a low-memory device has to
        // be initialised again once the switch is cleared.
        if (!c.stop_on_low_end) {
            m.InitializeAdmob();
            w.frames(1);
        }
        // The last load of the schedule comes a little after six seconds, so seven cover all of
        // them.
        w.seconds(7);
        m.showAdMobBannerTop();
        m.showAdmobInterstitial();
        m.ShowAdmobRewardedVideoAd();
        m.ShowAdmobRewardedInterstitial();
        m.ShowAdmobAppOpenAd();
        // Lets the loads requested by the show calls be answered before the handles are counted.
        w.frames(2);
        EXPECT_EQ(held_handles(m) > 0, c.ads);
        EXPECT_EQ(m.bannerViewTop != nullptr, c.ads);
        EXPECT_EQ(w.network().requested_units().empty(), !c.ads);
        // A refused device must also answer no to every readiness query, because callers use those
        // to decide whether to offer an ad.
        if (!c.ads) {
            EXPECT_FALSE(m.IsAdAvailable());
            EXPECT_FALSE(m.CheckIfAdmobRewardedVideoIsReady());
            EXPECT_FALSE(m.checkIfAdmobRewardedInterstitialIsLoaded());
            EXPECT_FALSE(m.CheckIfAdmobRewardVideoRewardInterIsLoaded());
            EXPECT_FALSE(m.showAdmobInter0());
            EXPECT_FALSE(m.is_invoking("loadAdMobInterstital0")) << "no reload is scheduled either";
            EXPECT_FALSE(w.overlay().full_screen_showing);
        }
    }
}

// Empty ids are replaced before any load can use them, but the lists treat it differently: each
// empty interstitial slot is filled, while only the first banner entry is, since an empty banner
// id is caught again at request time.
TEST(AdsManagerIds, EmptyConfigurationGetsTheTestIds) {
    AdsWorld w;
    AdsManager& m = w.add_service();
    m.admobBannerIds = {"", ""};
    m.admobInterstitialIds = {"inter-0", "", "inter-2"};
    m.checkForAdIds();
    EXPECT_EQ(m.admobBannerIds[0], test_ids::banner);
    EXPECT_EQ(m.admobBannerIds[1], "") << "only the first banner id is filled";
    EXPECT_EQ(m.admobInterstitialIds[0], "inter-0");
    EXPECT_EQ(m.admobInterstitialIds[1], test_ids::interstitial);
    EXPECT_EQ(m.admobInterstitialIds.size(), 3) << "no slots are added";
    EXPECT_EQ(m.admobRewardedInterstitialID, test_ids::rewarded_interstitial);
    EXPECT_EQ(m.admobRewardedVideoID, test_ids::rewarded);
    EXPECT_EQ(m.appOpenAdID, "ca-app-pub-3940256099942544/3419835294");
}

// Real-looking ids are set for most formats so that a load ignoring the test switch would show up
// among the requested units.
TEST(AdsManagerIds, TestAdsUseTheTestUnitsForEveryLoad) {
    AdsWorld w;
    AdsManager& m = w.add_service();
    m.ShowTestAds = true;
    m.showAppOpenAd = true;
    m.admobBannerIds = {"banner-a"};
    m.admobInterstitialIds = {"inter-0", "inter-1", "inter-2", "inter-3", "inter-4"};
    m.admobRewardedInterstitialID = "ri";
    m.admobRewardedVideoID = "rv";
    // Left empty so that the configuration check writes its fallback id here; the test can then
    // tell that id from the unit the test switch chooses.
    m.appOpenAdID = "";
    m.InitializeAdmob();
    // Enough for the whole load schedule, so every format has made its request before the ids are
    // checked.
    w.seconds(7);
    m.showAdMobBannerBottom();
    ASSERT_FALSE(w.network().requested_units().empty());
    for (const std::string& id : w.network().requested_units()) EXPECT_TRUE(platform::is_test_ad_unit(id)) << id;
    EXPECT_EQ(w.requests_for("ca-app-pub-3940256099942544/9257395921"), 1) << "the app-open test unit";
    EXPECT_EQ(w.requests_for(test_ids::app_open_fallback), 0) << "not the id written into the configuration";
    // All five slots ask for the same test unit, one request each.
    EXPECT_EQ(w.requests_for(test_ids::interstitial), 5);
    EXPECT_EQ(m.bannerInc, 0) << "test ads do not turn the banner ids";
}

// The waits add up to a timeline after the first frame: slot 0 is filled by 0.6 seconds, slot 4 by
// 2.7, the rewarded video by 5.2 and the rewarded interstitial by 6.3. The null checks between
// them pin the order, so changing a delay may require changing these steps.
TEST(AdsManagerSchedule, LoadsFollowTheirScheduleAfterInitialisation) {
    AdsWorld w;
    AdsManager& m = started_service(w, true);
    EXPECT_TRUE(m.is_invoking("LoadVideoAD"));
    EXPECT_TRUE(m.is_invoking("loadAdmobRewardedInterstitial"));
    w.frames(1);
    EXPECT_NE(m.thisAppOpenAd, nullptr) << "the app-open ad loads at once";
    w.seconds(0.6);
    EXPECT_NE(m.interstitialAd0, nullptr);
    EXPECT_EQ(m.interstitialAd1, nullptr);
    w.seconds(2.1);
    EXPECT_NE(m.interstitialAd4, nullptr);
    EXPECT_EQ(m.videoAD, nullptr);
    w.seconds(2.5);
    EXPECT_NE(m.videoAD, nullptr);
    EXPECT_EQ(m.rewardedInterstitialAD, nullptr);
    w.seconds(1.1);
    EXPECT_NE(m.rewardedInterstitialAD, nullptr);
    EXPECT_TRUE(m.CheckIfAdmobRewardVideoRewardInterIsLoaded());
}

TEST(AdsManagerInterstitials, TwoIdsFillTwoSlotsOnly) {
    AdsWorld w;
    AdsManager& m = started_service(w);
    // The list is replaced after the start but before the delayed loads run. They read it when
    // they fire, so three slots find no id and stay empty.
    m.admobInterstitialIds = {"inter-0", "inter-1"};
    w.seconds(3);
    EXPECT_NE(m.interstitialAd0, nullptr);
    EXPECT_NE(m.interstitialAd1, nullptr);
    EXPECT_EQ(m.interstitialAd2, nullptr);
    EXPECT_EQ(m.interstitialAd3, nullptr);
    EXPECT_EQ(m.interstitialAd4, nullptr);
    // The return value says whether an ad was shown; an empty slot gives false and does not fall
    // through to another.
    EXPECT_FALSE(m.showAdmobInter2());
    EXPECT_TRUE(m.showAdmobInter1());
}

TEST(AdsManagerInterstitials, ShowingReloadsEverySlotAndCloseClearsTheFlags) {
    AdsWorld w;
    AdsManager& m = started_service(w);
    w.seconds(3);
    // Raised by hand so that the check after the close can see it being cleared.
    m.wentToBackground = true;
    // The slot is refilled while this ad is on screen, so the test needs its own handle to the ad
    // that was shown.
    auto shown = m.interstitialAd0;
    m.showAdmobInterstitial();
    EXPECT_FALSE(shown->can_show()) << "slot 0 was the first ready one";
    EXPECT_TRUE(m.interstitialAd1->can_show());
    for (const char* load : {"loadAdMobInterstital0", "loadAdMobInterstital1", "loadAdMobInterstital2",
                             "loadAdMobInterstital3", "loadAdMobInterstital4"})
        EXPECT_TRUE(m.is_invoking(load)) << load;
    w.frames(1);
    EXPECT_TRUE(m.isAdAlreadyShowing);
    EXPECT_TRUE(w.overlay().full_screen_showing);
    // Three seconds under the ad would be enough for the reloads in running game time. They stay
    // pending because the game is paused.
    w.seconds(3);
    EXPECT_TRUE(m.is_invoking("loadAdMobInterstital0"))
        << "the schedule counts game time, which stands still under the ad";
    // A reload under the ad still on screen destroys it; its close must still come through.
    m.loadAdMobInterstital0();
    // Delivers the new ad into slot 0 while the old one is still on screen.
    w.frames(1);
    EXPECT_NE(m.interstitialAd0, shown);
    // The ad can only be closed once the overlay offers it, so this is asserted before the close.
    ASSERT_TRUE(w.overlay().close_offered);
    w.overlay().close_ad();
    w.frames(1);
    EXPECT_FALSE(m.isAdAlreadyShowing);
    EXPECT_FALSE(m.wentToBackground);
    EXPECT_FALSE(w.overlay().full_screen_showing);
}

// The show finds no slot to use and must still schedule reloads; otherwise a run of unfilled loads
// would leave the service without ads for good.
TEST(AdsManagerInterstitials, NothingReadyOnlyReloads) {
    AdsWorld w(ads_test::Net().fill(0.0));
    AdsManager& m = started_service(w);
    w.seconds(3);
    EXPECT_EQ(held_handles(m), 0) << "unfilled loads leave the slots empty";
    m.showAdmobInterstitial();
    EXPECT_TRUE(m.is_invoking("loadAdMobInterstital4"));
    EXPECT_FALSE(w.overlay().full_screen_showing);
    EXPECT_EQ(w.errors(), 0u) << "a failed interstitial load is silent";
}

TEST(AdsManagerRewarded, WatchedAdClosesAndReloads) {
    // The reward time is set to 2.0 seconds, so the close is refused in the first frame and
    // offered after another 2.1.
    AdsWorld w(ads_test::Net().reward(2.0));
    AdsManager& m = started_service(w);
    w.seconds(7);
    ASSERT_TRUE(m.CheckIfAdmobRewardedVideoIsReady());
    // Kept to tell the reloaded ad from the watched one; a handle that is merely not null would
    // not prove a reload.
    auto first = m.videoAD;
    m.ShowAdmobRewardVideoRewardInter();
    w.frames(1);
    EXPECT_TRUE(m.isAdAlreadyShowing);
    EXPECT_FALSE(w.overlay().close_offered) << "a rewarded ad counts down first";
    w.seconds(2.1);
    ASSERT_TRUE(w.overlay().close_offered);
    w.overlay().close_ad();
    // Two frames cover the close callback and the answer to the load it starts.
    w.frames(2);
    EXPECT_FALSE(m.isAdAlreadyShowing);
    ASSERT_NE(m.videoAD, nullptr);
    EXPECT_NE(m.videoAD, first) << "the close loads a fresh one";
}

TEST(AdsManagerRewarded, NothingReadyLoadsBoth) {
    AdsWorld w(ads_test::Net().fill(0.0));
    AdsManager& m = started_service(w);
    // Drops the loads scheduled at start-up, so a pending rewarded interstitial load below can
    // only come from the show call.
    m.cancel_invoke();
    const size_t before = w.network().requested_units().size();
    m.ShowAdmobRewardVideoRewardInter();
    EXPECT_EQ(w.network().requested_units().size(), before + 1) << "the rewarded ad at once";
    EXPECT_TRUE(m.is_invoking("loadAdmobRewardedInterstitial")) << "the rewarded interstitial a second later";
}

// App-open ad and the return from the background.
TEST(AdsManagerAppOpen, QuickPauseAndResumeTwiceShowsOnce) {
    // Nothing fills, so a return from the background finds no ad and leaves a countable request
    // instead.
    AdsWorld w(ads_test::Net().fill(0.0));
    AdsManager& m = started_service(w, true);
    w.seconds(1);
    const int before = w.requests_for("app-open");
    w.world().application_pause(true);
    w.world().application_pause(false);
    // Three frames are shorter than the delay before the app-open check, so the second return
    // arrives while the first check is still pending. The two must merge into one, which is why
    // the count rises by one and not two.
    w.frames(3);
    w.world().application_pause(true);
    w.world().application_pause(false);
    w.seconds(1);
    // Each run of DelayInAppOpen finds no ad and asks for one.
    EXPECT_EQ(w.requests_for("app-open"), before + 1);
    // The flag stays up because no ad was shown whose close would clear it.
    EXPECT_TRUE(m.wentToBackground);
}

TEST(AdsManagerAppOpen, ReturnShowsItOverHiddenBannersAndCloseRestoresThem) {
    AdsWorld w;
    AdsManager& m = started_service(w, true);
    m.showAdMobBannerTopLeft();
    m.showAdMobRectangleBannerBottomLeft();
    w.frames(2);
    // One banner is hidden by the game and the other left up, so the restore after the ad has to
    // tell them apart.
    m.hideAdmobTopLeftBanner();
    ASSERT_TRUE(AdsWorld::drawn(m.bannerViewRectangleBottomLeft));
    w.world().application_pause(true);
    w.world().application_pause(false);
    // Longer than the short delay between the return and the app-open ad.
    w.seconds(0.2);
    EXPECT_TRUE(m.isShowingAppOpenAd);
    EXPECT_FALSE(AdsWorld::drawn(m.bannerViewRectangleBottomLeft)) << "hidden under the app-open ad";
    // The views are hidden without touching the flags, because the close uses the flags to decide
    // which banners come back.
    EXPECT_TRUE(m.bannerViewRectangleBottomLeftShowing) << "flags stay";
    w.seconds(3);
    w.overlay().close_ad();
    // One frame for the close and one more for the answer to the fresh load.
    w.frames(2);
    EXPECT_FALSE(m.isShowingAppOpenAd);
    EXPECT_FALSE(m.wentToBackground);
    EXPECT_TRUE(AdsWorld::drawn(m.bannerViewRectangleBottomLeft));
    EXPECT_FALSE(AdsWorld::drawn(m.bannerViewTopLeft)) << "a banner hidden before stays hidden";
    EXPECT_NE(m.thisAppOpenAd, nullptr) << "a new one was loaded";
}

TEST(AdsManagerAppOpen, AClosedFullScreenAdIsNoReturnFromTheBackground) {
    struct Case {
        const char* name;
        void (AdsManager::*show)();
    };
    for (Case c : {Case{"interstitial", &AdsManager::showAdmobInterstitial},
                   Case{"rewarded", &AdsManager::ShowAdmobRewardedVideoAd}}) {
        SCOPED_TRACE(c.name);
        // The reward time matches the three-second wait below, so both formats can be closed at
        // the same point in the test.
        AdsWorld w(ads_test::Net().reward(3.0));
        AdsManager& m = started_service(w, true);
        w.seconds(7);
        // Without a loaded app-open ad the later checks would pass for the wrong reason.
        ASSERT_TRUE(m.IsAdAvailable());
        (m.*c.show)();
        w.frames(1);
        EXPECT_TRUE(w.world().paused());
        EXPECT_TRUE(m.wentToBackground) << "the ad pauses the game as a trip to the background does";
        w.seconds(3);
        ASSERT_TRUE(w.overlay().close_offered);
        w.overlay().close_ad();
        // A full second is well past the delay after which a return shows the app-open ad, so its
        // absence means that the close cleared the background flag in time.
        w.seconds(1);
        EXPECT_FALSE(w.world().paused());
        EXPECT_FALSE(m.wentToBackground);
        EXPECT_FALSE(m.isShowingAppOpenAd) << "no app-open ad after every full-screen ad";
        EXPECT_FALSE(w.overlay().full_screen_showing);
        // A real return from the background still shows it.
        w.world().application_pause(true);
        w.world().application_pause(false);
        w.seconds(0.2);
        EXPECT_TRUE(m.isShowingAppOpenAd);
    }
}

TEST(AdsManagerAppOpen, FailedShowRestoresBannersWithoutReload) {
    // Loads succeed here and only the showing fails, so the banners are already hidden when the
    // failure arrives.
    AdsWorld w(ads_test::Net().fail_show());
    AdsManager& m = started_service(w, true);
    m.showAdMobBannerTop();
    w.frames(2);
    const int before = w.requests_for("app-open");
    m.wentToBackground = true;
    // Called directly with the flag raised, which skips the pause, the resume and the delay before
    // the check.
    m.DelayInAppOpen();
    EXPECT_FALSE(AdsWorld::drawn(m.bannerViewTop));
    // The failure is reported in the next frame, so the banner is still hidden before this and
    // must be back after it.
    w.frames(1);
    EXPECT_FALSE(m.isShowingAppOpenAd);
    EXPECT_EQ(m.thisAppOpenAd, nullptr);
    EXPECT_TRUE(AdsWorld::drawn(m.bannerViewTop));
    // Unlike a close, a failed show drops the handle and does not ask for another ad.
    EXPECT_EQ(w.requests_for("app-open"), before);
}

TEST(AdsManagerAppOpen, NotOverAnotherFullScreenAdNorWithoutTheSwitch) {
    AdsWorld w;
    AdsManager& m = started_service(w, true);
    // By now all five interstitial slots are loaded, so the show below has an ad to put on screen.
    w.seconds(3);
    m.showAdmobInterstitial();
    w.frames(1);
    w.world().application_pause(true);
    w.world().application_pause(false);
    w.seconds(0.3);
    EXPECT_FALSE(m.isShowingAppOpenAd) << "an interstitial is on screen";
    m.showAppOpenAd = false;
    // Clearing this flag removes the reason tested just above and leaves the switch to hold the
    // app-open ad back.
    m.isAdAlreadyShowing = false;
    m.DelayInAppOpen();
    w.frames(1);
    EXPECT_FALSE(m.isShowingAppOpenAd);
}

TEST(AdsManagerAppOpen, FailedLoadIsLogged) {
    AdsWorld w(ads_test::Net().fill(0.0));
    started_service(w, true);
    // The app-open load is sent at initialisation and answered within one frame. The other formats
    // are still waiting for their delays, so the single error belongs to it.
    w.frames(1);
    EXPECT_EQ(w.errors(), 1u);
    EXPECT_TRUE(engine::Log::get().contains("App open ad failed to load"));
}
