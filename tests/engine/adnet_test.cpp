// The local ad network's own rules: banner sizes and places, the test label, clicks, the
// full-screen close button, the pause a full-screen ad holds, and load latency.
#include <gtest/gtest.h>

#include "backends/adnet/ad_network.h"
#include "backends/adnet/adnet_install.h"
#include "backends/adnet/banner_layout.h"
#include "backends/adnet/network_banner.h"
#include "backends/null/null_app_backend.h"
#include "backends/null/null_services.h"
#include "engine/app/input.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/runtime/engine_types.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "platform/sdk_host.h"
#include "platform/test_ad_units.h"

using platform::AdPosition;
using platform::AdSize;

// Pure layout check with no world or network: each row gives a requested size and a screen in
// pixels, and the exact width and height that must come back.
TEST(AdNetworkLayout, SizesFollowTheKindAndTheScreen) {
    struct Case {
        AdSize size;
        glm::ivec2 screen;
        glm::ivec2 want;
    };
    // The anchored adaptive rows show height following width: 500 wide gives 78, yet the full 1280
    // stops at 90. On a 400x300 screen the asked 500 is cut to the screen's 400 and the height
    // comes out at 50. Smart banners span the screen and take their height from its height: 32 at
    // 360, 50 at 720, 90 at 1080.
    for (Case c :
         {Case{AdSize::banner(), {1280, 720}, {320, 50}}, Case{AdSize::medium_rectangle(), {1280, 720}, {300, 250}},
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

// Gives each test a fresh world on null backends with the ad network installed and consent
// switched off. Tests ask through network(), then step time with frames(), because load answers
// arrive while a frame runs and not inside the call.
class AdNetworkScreen : public ::testing::Test {
  protected:
    AdNetworkScreen() {
        engine::Log::get().set_echo(false);
        world = std::make_unique<engine::World>(engine::make_null_services(&backends));
        engine::register_engine_types(world->registry());
        adnet::AdNetworkSettings settings;
        // With consent required, requests would be answered with an error until the player
        // accepts, as the consent test at the end shows.
        settings.consent_required = false;
        adnet::install(*world, settings, {});
        // The host can be looked up only once install has run; network() dereferences this pointer
        // without a check.
        host = platform::find_sdk_host(*world);
    }
    // The echo switch sits on the shared log, so it outlives the fixture and has to be turned back
    // on for the tests that follow.
    ~AdNetworkScreen() override { engine::Log::get().set_echo(true); }
    // The downcast is unchecked and relies on adnet::install having put an AdNetwork behind the
    // host's ads interface.
    adnet::AdNetwork& network() { return static_cast<adnet::AdNetwork&>(*host->ads); }
    // Steps fixed frames of 1/60 s, so 60 frames are one second of the world's clock however fast
    // the test runs.
    void frames(int n) {
        for (int i = 0; i < n; ++i) world->frame(1.0 / 60.0);
    }

    // Declared before the world, which was given its address: members are destroyed in reverse
    // order, so the world goes first.
    engine::NullBackends backends;
    std::unique_ptr<engine::World> world;
    platform::SdkHost* host = nullptr;
};

/// A game component: counts its updates and writes what it hears to a shared list.
class GameListener : public engine::Component {
  public:
    /// Where the pause, resume and ad events go, in order.
    std::vector<std::string>* heard = nullptr;
    /// Frames it was updated in.
    int updates = 0;
    void update() override { ++updates; }
    // Writes through `heard` unchecked, so a test must set the list before anything pauses the
    // world.
    void on_application_pause(bool paused) override { heard->push_back(paused ? "pause" : "resume"); }
};

/// Presses the full-screen ad's close button where a finger would, if it is the button there;
/// false when something else takes the press.
bool press_close(engine::World& world) {
    engine::GameObject* close = world.find("AdNetwork/FullScreenAd/Close");
    if (!close) return false;
    // The rectangle holds x and y of the top-left corner, then width and height in z and w, so
    // half of those is added to reach the centre: {480, 0, 320, 50} gives {640, 25}.
    const glm::vec4 r = world.ui().screen_rect_of(*close);
    const glm::vec2 centre{r.x + r.z / 2, r.y + r.w / 2};
    if (world.ui().button_at(world, centre) != close->get_component<engine::Button>()) return false;
    // Both events are only queued here, with the same pointer id and place so they make one click.
    // The caller must run a frame before the ad reacts.
    world.input().push_pointer({engine::PointerEvent::Type::down, 1, centre.x, centre.y});
    world.input().push_pointer({engine::PointerEvent::Type::up, 1, centre.x, centre.y});
    return true;
}

// Searches the object and then its children depth first for a Text equal to the whole string. It
// does not look at whether an object is active, so hidden text counts too.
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
    // The expected corners follow from 1280x720 and a 320x50 banner: centred across is (1280 -
    // 320) / 2 = 480, the right edge 1280 - 320 = 960, the bottom 720 - 50 = 670, the middle (720
    // - 50) / 2 = 335.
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
        // Compared in both directions: a test unit must carry the label and a house unit must not.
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
    // Clicks the button component directly, so no pointer event or hit test is involved.
    banner->object()->get_component<engine::Button>()->click();
    ASSERT_EQ(backends.app->opened_urls().size(), 1u);
    // rfind with start 0 can match only at the very beginning, so a result of 0 means the address
    // starts with https.
    EXPECT_EQ(backends.app->opened_urls()[0].rfind("https://", 0), 0u);
}

TEST_F(AdNetworkScreen, FullScreenAdsOfferCloseLateShowOnceAndFailWhenAnotherIsUp) {
    std::shared_ptr<platform::InterstitialAd> first, second;
    network().load_interstitial("a", {}, [&](auto ad, auto) { first = ad; });
    network().load_interstitial("b", {}, [&](auto ad, auto) { second = ad; });
    frames(1);
    ASSERT_TRUE(first && second);
    int impressions = 0, closes = 0, failures = 0;
    // Both ads add to the same counters, so the expected numbers below are totals over the two.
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
    // Three seconds, long enough for the close button to be offered; the same close_ad call that
    // was ignored above then works.
    frames(180);
    ASSERT_TRUE(overlay->close_offered);
    overlay->close_ad();
    frames(1);
    EXPECT_EQ(closes, 1);
    // No other ad is up any more, so this second failure can come only from the first ad having
    // been used.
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
    // Four seconds in there is no reward yet. The 62 frames after that bring the total to 302,
    // just over five seconds, and the reward and the close button must have come by then.
    frames(60 * 4);
    EXPECT_EQ(rewards, 0);
    EXPECT_FALSE(overlay->close_offered);
    frames(62);
    EXPECT_EQ(rewards, 1);
    EXPECT_TRUE(overlay->close_offered);
    // Two more seconds must not grant again, and the ad must still be on screen, since nobody
    // closed it.
    frames(120);
    EXPECT_EQ(rewards, 1);
    ASSERT_NE(world->find("AdNetwork/FullScreenAd"), nullptr);
    EXPECT_TRUE(has_text(*world->find("AdNetwork/FullScreenAd"), "Test ad"));
}

TEST_F(AdNetworkScreen, AFullScreenAdPausesTheGameAndItsCloseComesBeforeTheResume) {
    std::vector<std::string> heard;
    auto& game = world->create_object("Game").add_component<GameListener>();
    game.heard = &heard;
    std::shared_ptr<platform::InterstitialAd> ad;
    network().load_interstitial("a", {}, [&](auto loaded, auto) { ad = loaded; });
    frames(1);
    ASSERT_TRUE(ad);
    ad->on_closed = [&] { heard.push_back("closed"); };
    ad->show();
    // Checked before any frame runs: show() itself must pause the world.
    EXPECT_TRUE(world->paused());
    const int updates = game.updates;
    const double game_time = world->time().time();
    frames(180);
    EXPECT_EQ(game.updates, updates) << "the game stands still under the ad";
    EXPECT_EQ(world->time().time(), game_time);
    ASSERT_TRUE(network().overlay()->close_offered) << "the ad counts down over the paused game";
    ASSERT_TRUE(press_close(*world));
    // The press lands in the UI step and its answers in the same frame's drain.
    frames(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"pause", "closed", "resume"}));
    EXPECT_FALSE(world->paused());
    frames(1);
    // Two frames have run since the press but only one update is added: the game does not update
    // in the frame that closes the ad.
    EXPECT_EQ(game.updates, updates + 1);
}

TEST_F(AdNetworkScreen, BannersStayHiddenUnderAFullScreenAdWhoseCloseStaysPressable) {
    auto* overlay = network().overlay();
    // The first round hides a banner that is already up. In the second the answer arrives while
    // the ad covers the screen, so the banner must be created hidden.
    for (bool answered_before : {true, false}) {
        SCOPED_TRACE(answered_before ? "banner up before the ad" : "banner answered after the ad appeared");
        std::shared_ptr<platform::InterstitialAd> ad;
        network().load_interstitial("a", {}, [&](auto loaded, auto) { ad = loaded; });
        // At the top right the banner lies over the close button's corner.
        auto view = network().create_banner("house-unit", AdSize::banner(), AdPosition::TopRight);
        if (answered_before) view->load({});
        frames(1);
        ASSERT_TRUE(ad);
        ad->show();
        if (!answered_before) view->load({});
        frames(180);
        auto* banner = static_cast<adnet::NetworkBanner*>(view.get());
        ASSERT_NE(banner->object(), nullptr);
        // The banner's object exists but is inactive, so it has loaded and is merely held back
        // until the ad closes.
        EXPECT_FALSE(banner->object()->active_in_hierarchy());
        EXPECT_EQ(overlay->banners_on_screen, 0);
        ASSERT_TRUE(overlay->close_offered);
        EXPECT_TRUE(press_close(*world)) << "nothing covers the close button";
        frames(2);
        EXPECT_FALSE(overlay->full_screen_showing);
        EXPECT_TRUE(banner->object()->active_in_hierarchy()) << "the banner comes back";
        EXPECT_EQ(overlay->banners_on_screen, 1);
        view->destroy();
        frames(1);
    }
}

TEST(AdNetworkLatency, CountsTheRunsClockSoFixedFramesGetTheirAnswerInTheSameFrame) {
    struct Case {
        double latency;
        bool paused;
        // Frame in which the callback must run. For example, 0.05 s is three frames of 1/60 s, so
        // the answer falls due in frame 3 and arrives in frame 4.
        int frame;
    };
    // An answer due at frame k's time goes to the queue in that frame and is drained in the next;
    // the clock runs on while the game is paused, as an SDK's loads do.
    for (Case c : {Case{0.0, false, 1}, Case{0.05, false, 4}, Case{0.2, false, 13}, Case{1.0, false, 61},
                   Case{0.2, true, 13}}) {
        SCOPED_TRACE(std::to_string(c.latency) + (c.paused ? " paused" : ""));
        engine::Log::get().set_echo(false);
        engine::World world(engine::make_null_services());
        engine::register_engine_types(world.registry());
        adnet::AdNetworkSettings settings;
        settings.consent_required = false;
        settings.latency_seconds = c.latency;
        adnet::install(world, settings, {});
        platform::SdkHost* host = platform::find_sdk_host(world);
        if (c.paused) world.application_pause(true);
        // The callback captures `frame` by reference and so records the frame running when it
        // fires. Zero in `arrived` means no answer yet, which is why frames count from 1.
        int frame = 0, arrived = 0;
        host->ads->load_interstitial("a", {}, [&](auto, auto) { arrived = frame; });
        // Frames of 1/60 s as fast as the CPU runs them: far quicker than the latency in real time.
        for (frame = 1; frame <= 100 && !arrived; ++frame) world.frame(1.0 / 60.0);
        EXPECT_EQ(arrived, c.frame);
        engine::Log::get().set_echo(true);
    }
}

TEST(AdNetworkConsent, NothingIsServedUntilThePlayerAccepts) {
    engine::Log::get().set_echo(false);
    engine::World world(engine::make_null_services());
    engine::register_engine_types(world.registry());
    // Default settings leave consent required, unlike the other tests here.
    adnet::install(world, {}, {});
    platform::SdkHost* host = platform::find_sdk_host(world);
    auto& overlay = *static_cast<adnet::AdNetwork&>(*host->ads).overlay();
    std::vector<std::string> answers;
    // Makes one banner request, runs the frame that answers it and notes the outcome. The view is
    // returned so that the caller keeps it alive.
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
    // The callback gets an error or nothing, so `done` turns true only when the form finished
    // without one.
    host->consent->load_and_show_consent_form_if_required([&](auto error) { done = !error; });
    world.frame(1.0 / 60.0);
    ASSERT_TRUE(overlay.consent_form_showing);
    overlay.accept_consent();
    world.frame(1.0 / 60.0);
    EXPECT_TRUE(done);
    EXPECT_TRUE(host->consent->can_request_ads());
    auto served = request();
    // One answer per request, in order: refused before the player accepted, served after.
    EXPECT_EQ(answers, (std::vector<std::string>{"No consent to request ads", "loaded"}));
    engine::Log::get().set_echo(true);
}
