// The panel triggers: what opening and closing the fail, loading and settings panels asks of the
// ad service.
#include <gtest/gtest.h>

#include <set>

#include "ads/fail_ads.h"
#include "ads/levelloading_ads.h"
#include "ads/settingfail_ad.h"
#include "ads_world.h"

using ads::AdsManager;
using ads_test::AdsWorld;
using ads_test::started_service;

namespace {

/// The placements drawn on screen now, by their field suffix.
std::set<std::string> drawn(AdsManager& m) {
    static const char* const names[26] = {
        "Top", "Bottom", "TopLeft", "TopRight", "BottomLeft", "BottomRight", "Center", "RectangleTop",
        "RectangleBottom", "RectangleTopLeft", "RectangleTopRight", "RectangleBottomLeft", "RectangleBottomRight",
        "RectangleCenter", "FullAdaptiveCentre", "FullAdaptiveTop", "FullAdaptiveBottom", "CustomWidthAdaptiveCentre",
        "CustomWidthAdaptiveTop", "CustomWidthAdaptiveTopLeft", "CustomWidthAdaptiveTopRight",
        "CustomWidthAdaptiveBottom", "CustomWidthAdaptiveBottomLeft", "CustomWidthAdaptiveBottomRight", "SmartTop",
        "SmartBottom"};
    std::set<std::string> out;
    for (size_t k = 0; k < 26; ++k) {
        const auto& p = AdsManager::placements()[k];
        // On screen and meant to be: the view is drawn and its flag agrees.
        if (AdsWorld::drawn(m.*p.view)) {
            EXPECT_TRUE(m.*p.showing) << names[k] << " is drawn without its showing flag";
            out.insert(names[k]);
        }
    }
    return out;
}

/// An inactive panel carrying trigger T.
template <class T> engine::GameObject& panel(AdsWorld& w) {
    engine::GameObject& o = w.world().create_object("Panel");
    o.set_active(false);
    o.add_component<T>();
    return o;
}

using Placements = std::set<std::string>;

} // namespace

TEST(PanelTriggers, FailPanelBringsItsTwoBannersAndTakesThemAway) {
    AdsWorld w;
    AdsManager& m = started_service(w);
    engine::GameObject& fail = panel<ads::FailAds>(w);
    fail.set_active(true);
    w.frames(1);
    EXPECT_EQ(drawn(m), (Placements{"RectangleBottomLeft", "TopLeft"}));
    fail.set_active(false);
    EXPECT_EQ(drawn(m), Placements{});
}

TEST(PanelTriggers, SettingsPanelLeavesTheTopRightBannerBehind) {
    AdsWorld w;
    AdsManager& m = started_service(w);
    m.showAdMobBannerTopRight(); // as the screen under the panel does
    w.frames(1);
    engine::GameObject& settings = panel<ads::SettingfailAd>(w);
    settings.set_active(true);
    w.frames(1);
    EXPECT_EQ(drawn(m), (Placements{"RectangleBottomLeft", "TopLeft"}));
    settings.set_active(false);
    EXPECT_EQ(drawn(m), Placements{"TopRight"});
    w.frames(1);
    EXPECT_EQ(drawn(m), Placements{"TopRight"});
}

TEST(PanelTriggers, LoadingPanelWithNothingReadyShowsBannersAndSchedulesTheLoads) {
    AdsWorld w;
    AdsManager& m = started_service(w);
    m.cancel_invoke();
    m.showAdMobBannerBottom();
    w.frames(1);
    engine::GameObject& loading = panel<ads::LevelloadingAds>(w);
    loading.set_active(true);
    for (const char* load : {"loadAdMobInterstital0", "loadAdMobInterstital1", "loadAdMobInterstital2",
                             "loadAdMobInterstital3", "loadAdMobInterstital4"})
        EXPECT_TRUE(m.is_invoking(load)) << load;
    w.frames(1);
    EXPECT_EQ(drawn(m), (Placements{"RectangleBottomLeft", "TopLeft"}));
    EXPECT_FALSE(w.overlay().full_screen_showing);
}

TEST(PanelTriggers, LoadingPanelShowsAReadyInterstitial) {
    AdsWorld w;
    started_service(w);
    w.seconds(3);
    panel<ads::LevelloadingAds>(w).set_active(true);
    EXPECT_TRUE(w.overlay().full_screen_showing);
}

TEST(PanelTriggers, UnloadingTheSceneRunsTheClosingSequence) {
    AdsWorld w;
    AdsManager& m = started_service(w);
    ASSERT_TRUE(w.world().scenes().load_now("junglemode"));
    panel<ads::FailAds>(w).set_active(true);
    w.frames(1);
    ASSERT_FALSE(drawn(m).empty());
    w.world().scenes().load("SnowMode");
    w.frames(1);
    EXPECT_EQ(drawn(m), Placements{});
}

TEST(PanelTriggers, WithoutAnAdServicePanelsBringNothing) {
    AdsWorld w;
    engine::GameObject& fail = panel<ads::FailAds>(w);
    fail.set_active(true);
    fail.set_active(false);
    w.frames(1);
    EXPECT_EQ(w.errors(), 0u);
    EXPECT_TRUE(w.network().requested_units().empty());
}
