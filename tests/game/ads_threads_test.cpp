// The network with load latency: answers come from its worker thread through the main-thread
// queue. Run under ThreadSanitizer (make tsan) this is the race check of the ad service.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "ads_world.h"

using ads::AdsManager;
using ads_test::AdsWorld;
using ads_test::started_service;

namespace {

/// Runs frames in real time until `done` holds or `limit` real seconds have gone.
template <class F> bool frames_until(AdsWorld& w, F done, double limit = 10.0) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(limit);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        w.frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

} // namespace

TEST(AdNetworkThreads, LatentLoadsAndShowsReachTheServiceOnTheMainThread) {
    AdsWorld w(ads_test::Net().latency(0.03).close_delay(0.05).reward(0.05));
    ads::AdsManager& m = w.add_service();
    m.showAppOpenAd = true;
    m.admobBannerIds = {"banner-a", "banner-b"};
    m.admobInterstitialIds = {"inter-0", "inter-1", "inter-2", "inter-3", "inter-4"};
    m.InitializeAdmob();
    w.frames(1);
    EXPECT_EQ(m.thisAppOpenAd, nullptr) << "with latency nothing arrives in the next frame";
    // Several banners on their way at once, so the worker holds many answers.
    m.showAdMobBannerTop();
    m.showAdMobBannerBottom();
    m.showAdMobRectangleBannerCenter();
    ASSERT_TRUE(frames_until(
        w, [&] { return m.bannerViewTopLoaded && m.thisAppOpenAd && m.interstitialAd4 && m.videoAD; }));

    for (int round = 0; round < 3; ++round) {
        m.showAdmobInterstitial();
        ASSERT_TRUE(frames_until(w, [&] { return w.overlay().close_offered; }));
        w.overlay().close_ad();
        ASSERT_TRUE(frames_until(w, [&] { return !m.isAdAlreadyShowing; }));
    }
    m.ShowAdmobRewardedVideoAd();
    ASSERT_TRUE(frames_until(w, [&] { return w.overlay().close_offered; }));
    w.overlay().close_ad();
    ASSERT_TRUE(frames_until(w, [&] { return !m.isAdAlreadyShowing; }));
    w.world().application_pause(true);
    w.world().application_pause(false);
    ASSERT_TRUE(frames_until(w, [&] { return m.isShowingAppOpenAd; }));
    EXPECT_FALSE(m.bannerViewTop == nullptr);
    EXPECT_EQ(w.errors(), 0u);
}
