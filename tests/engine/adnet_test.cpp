// The local ad network's own rules: banner sizes and places, the test label, clicks, and the
// full-screen close button.
#include <gtest/gtest.h>

#include "backends/adnet/ad_network.h"
#include "backends/adnet/adnet_install.h"
#include "backends/adnet/banner_layout.h"
#include "backends/adnet/network_banner.h"
#include "backends/null/null_app_backend.h"
#include "backends/null/null_services.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/reflect/engine_types.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "platform/sdk_host.h"
#include "platform/test_ad_units.h"

using platform::AdPosition;
using platform::AdSize;

TEST(AdNetworkLayout, SizesFollowTheKindAndTheScreen) {
    struct Case {
        AdSize size;
        glm::ivec2 screen;
        glm::ivec2 want;
    };
    for (Case c : {Case{AdSize::banner(), {1280, 720}, {320, 50}},
                   Case{AdSize::medium_rectangle(), {1280, 720}, {300, 250}},
                   Case{AdSize::anchored_adaptive(AdSize::full_width), {1280, 720}, {1280, 90}},
                   Case{AdSize::anchored_adaptive(500), {1280, 720}, {500, 78}},
                   Case{AdSize::anchored_adaptive(500), {400, 300}, {400, 50}},
                   Case{AdSize::smart_banner(), {1280, 720}, {1280, 50}},
                   Case{AdSize::smart_banner(), {1920, 1080}, {1920, 90}},
                   Case{AdSize::smart_banner(), {640, 360}, {640, 32}}}) {
        EXPECT_EQ(adnet::banner_pixels(c.size, c.screen), c.want)
            << static_cast<int>(c.size.kind) << " " << c.size.width << " on " << c.screen.x << "x" << c.screen.y;
    }
}

namespace {

class AdNetworkScreen : public ::testing::Test {
protected:
    AdNetworkScreen() {
        engine::Log::get().set_echo(false);
        world = std::make_unique<engine::World>(engine::make_null_services(&backends));
        engine::register_engine_types(world->registry());
        adnet::AdNetworkSettings settings;
        settings.consent_required = false;
        adnet::install(*world, settings, {});
        host = platform::find_sdk_host(*world);
    }
    ~AdNetworkScreen() override { engine::Log::get().set_echo(true); }
    adnet::AdNetwork& network() { return static_cast<adnet::AdNetwork&>(*host->ads); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world->frame(1.0 / 60.0);
    }

    engine::NullBackends backends;
    std::unique_ptr<engine::World> world;
    platform::SdkHost* host = nullptr;
};

bool has_text(const engine::GameObject& o, const std::string& text) {
    if (auto* t = o.get_component<engine::Text>(); t && t->text == text) return true;
    for (const auto& c : o.children())
        if (has_text(*c, text)) return true;
    return false;
}

} // namespace

TEST_F(AdNetworkScreen, BannersSitAtTheirPositionAndTestUnitsAreLabelled) {
    struct Case {
        AdPosition position;
        glm::vec4 rect; // x, y of the top-left corner, width, height on 1280x720
        const char* unit;
    };
    for (Case c : {Case{AdPosition::Top, {480, 0, 320, 50}, platform::test_ad_units::banner},
                   Case{AdPosition::BottomRight, {960, 670, 320, 50}, "house-unit"},
                   Case{AdPosition::Center, {480, 335, 320, 50}, "house-unit"}}) {
        auto view = network().create_banner(c.unit, AdSize::banner(), c.position);
        int loaded = 0;
        view->on_loaded = [&] { ++loaded; };
        view->load({});
        EXPECT_EQ(loaded, 0) << "answers never come inside the call";
        frames(1);
        ASSERT_EQ(loaded, 1);
        auto* banner = static_cast<adnet::NetworkBanner*>(view.get());
        ASSERT_NE(banner->object(), nullptr);
        EXPECT_EQ(world->ui().screen_rect_of(*banner->object()), c.rect);
        EXPECT_EQ(has_text(*banner->object(), "Test ad"), platform::is_test_ad_unit(c.unit));
        view->destroy();
    }
}

TEST_F(AdNetworkScreen, AClickOpensTheHouseAdsPageThroughTheSafeOpener) {
    auto view = network().create_banner("house-unit", AdSize::banner(), AdPosition::Top);
    view->load({});
    frames(1);
    auto* banner = static_cast<adnet::NetworkBanner*>(view.get());
    ASSERT_NE(banner->object(), nullptr);
    banner->object()->get_component<engine::Button>()->click();
    ASSERT_EQ(backends.app->opened_urls().size(), 1u);
    EXPECT_EQ(backends.app->opened_urls()[0].rfind("https://", 0), 0u);
}

TEST_F(AdNetworkScreen, FullScreenAdsOfferCloseLateShowOnceAndFailWhenAnotherIsUp) {
    std::shared_ptr<platform::InterstitialAd> first, second;
    network().load_interstitial("a", {}, [&](auto ad, auto) { first = ad; });
    network().load_interstitial("b", {}, [&](auto ad, auto) { second = ad; });
    frames(1);
    ASSERT_TRUE(first && second);
    int impressions = 0, closes = 0, failures = 0;
    for (auto& ad : {first, second}) {
        ad->on_impression = [&] { ++impressions; };
        ad->on_closed = [&] { ++closes; };
        ad->on_failed_to_show = [&](const platform::AdError&) { ++failures; };
    }
    first->show();
    second->show();
    frames(1);
    EXPECT_EQ(impressions, 1);
    EXPECT_EQ(failures, 1) << "one full-screen ad at a time";
    EXPECT_TRUE(second->can_show()) << "a failed show does not use the ad up";
    auto* overlay = network().overlay();
    overlay->close_ad();
    EXPECT_TRUE(overlay->full_screen_showing) << "no close before the close button appears";
    frames(180);
    ASSERT_TRUE(overlay->close_offered);
    overlay->close_ad();
    frames(1);
    EXPECT_EQ(closes, 1);
    first->show();
    frames(1);
    EXPECT_EQ(failures, 2) << "an ad shows once";
}

TEST_F(AdNetworkScreen, RewardedAdsCountDownGrantOnceAndOnlyThenOfferClose) {
    std::shared_ptr<platform::RewardedAd> ad;
    network().load_rewarded(platform::test_ad_units::rewarded, {}, [&](auto loaded, auto) { ad = loaded; });
    frames(1);
    ASSERT_TRUE(ad);
    int rewards = 0;
    ad->show([&](const platform::Reward&) { ++rewards; });
    auto* overlay = network().overlay();
    frames(60 * 4);
    EXPECT_EQ(rewards, 0);
    EXPECT_FALSE(overlay->close_offered);
    frames(62);
    EXPECT_EQ(rewards, 1);
    EXPECT_TRUE(overlay->close_offered);
    frames(120);
    EXPECT_EQ(rewards, 1);
    ASSERT_NE(world->find("AdNetwork/FullScreenAd"), nullptr);
    EXPECT_TRUE(has_text(*world->find("AdNetwork/FullScreenAd"), "Test ad"));
}

TEST(AdNetworkConsent, NothingIsServedUntilThePlayerAccepts) {
    engine::Log::get().set_echo(false);
    engine::World world(engine::make_null_services());
    engine::register_engine_types(world.registry());
    adnet::install(world, {}, {});
    platform::SdkHost* host = platform::find_sdk_host(world);
    auto& overlay = *static_cast<adnet::AdNetwork&>(*host->ads).overlay();
    std::vector<std::string> answers;
    auto request = [&] {
        auto view = host->ads->create_banner("house-unit", AdSize::banner(), AdPosition::Top);
        view->on_loaded = [&answers] { answers.push_back("loaded"); };
        view->on_load_failed = [&answers](const platform::AdError& e) { answers.push_back(e.message); };
        view->load({});
        world.frame(1.0 / 60.0);
        return view;
    };
    auto refused = request();
    bool done = false;
    host->consent->load_and_show_consent_form_if_required([&](auto error) { done = !error; });
    world.frame(1.0 / 60.0);
    ASSERT_TRUE(overlay.consent_form_showing);
    overlay.accept_consent();
    world.frame(1.0 / 60.0);
    EXPECT_TRUE(done);
    EXPECT_TRUE(host->consent->can_request_ads());
    auto served = request();
    EXPECT_EQ(answers, (std::vector<std::string>{"No consent to request ads", "loaded"}));
    engine::Log::get().set_echo(true);
}
