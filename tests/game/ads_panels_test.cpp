// The panel triggers: what opening and closing the fail, loading and settings panels asks of the
// ad service.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ads/fail_ads.h"
#include "ads/levelloading_ads.h"
#include "ads/settingfail_ad.h"
#include "ads_world.h"
#include "engine/scene/scene_manager.h"

using ads::AdsManager;
using ads_test::AdsWorld;
using ads_test::started_service;

namespace {

/// The placements drawn on screen now, by their field suffix.
std::set<std::string> drawn(AdsManager& m) {
    std::set<std::string> out;
    for (size_t k = 0; k < 26; ++k) {
        const auto& p = AdsManager::placements()[k];
        // On screen and meant to be: the view is drawn and its flag agrees.
        if (AdsWorld::drawn(m.*p.view)) {
            EXPECT_TRUE(m.*p.showing) << AdsManager::placements()[k].name << " is drawn without its showing flag";
            out.insert(AdsManager::placements()[k].name);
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

/// Counts what the engine does for a component that sits after a trigger on its panel.
class Probe : public engine::Component {
  public:
    /// Times the panel was opened.
    int enables = 0;
    /// Frames run while it was open.
    int updates = 0;
    void on_enable() override { ++enables; }
    void update() override { ++updates; }
};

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

// A scene started without the start-up scene has no ad service: that is a configuration error,
// reported like any other, and the rest of the frame goes on.
TEST(PanelTriggers, WithoutAnAdServiceEachSwitchLogsOneErrorAndTheFrameGoesOn) {
    struct Case {
        std::string type;
        engine::GameObject& (*make)(AdsWorld&);
    };
    const Case cases[] = {{"FailAds", &panel<ads::FailAds>},
                          {"LevelloadingAds", &panel<ads::LevelloadingAds>},
                          {"SettingfailAd", &panel<ads::SettingfailAd>}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        AdsWorld w;
        engine::GameObject& p = c.make(w);
        Probe& after = p.add_component<Probe>();

        p.set_active(true);
        std::vector<std::string> lines = engine::Log::get().lines();
        ASSERT_EQ(w.errors(), 1u);
        EXPECT_EQ(lines.back(), "Failure in 'Panel' " + c.type + ".on_enable: empty reference (AdsManager)");
        EXPECT_EQ(after.enables, 1) << "the rest of the panel still opens";
        w.frames(2);
        EXPECT_EQ(after.updates, 2);
        EXPECT_EQ(w.errors(), 1u) << "nothing repeats while the panel stays up";

        p.set_active(false);
        lines = engine::Log::get().lines();
        ASSERT_EQ(w.errors(), 2u);
        EXPECT_EQ(lines.back(), "Failure in 'Panel' " + c.type + ".on_disable: empty reference (AdsManager)");
        EXPECT_TRUE(w.network().requested_units().empty());
    }
}
