#pragma once
// A headless run with the local ad network and the analytics sink, for the ad service's tests:
// the real content, the class-wide values of a fresh program run, and helpers to step time and
// to reach the network's banners and overlay.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ads/ads_manager.h"
#include "ads/ads_types.h"
#include "app/game_setup.h"
#include "backends/adnet/ad_network.h"
#include "backends/adnet/ad_overlay.h"
#include "backends/adnet/adnet_install.h"
#include "backends/adnet/network_banner.h"
#include "backends/analytics/analytics_install.h"
#include "backends/null/null_app_backend.h"
#include "backends/null/null_services.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/ui_system.h"
#include "level/level_types.h"
#include "platform/sdk_host.h"
#include "platform/test_ad_units.h"

namespace ads_test {

/// A fresh, empty folder for one test's data, removed afterwards.
class TempDir {
  public:
    /// Makes it.
    TempDir() {
        static std::atomic<int> counter{0};
        path_ = std::filesystem::temp_directory_path() /
                ("offroad-ads-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    /// Removes it.
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    /// Its path.
    const std::filesystem::path& path() const { return path_; }

  private:
    /// The folder.
    std::filesystem::path path_;
};

/// Network settings for a test, written as a chain: `Net().fill(0).latency(0.1)`.
struct Net {
    /// The settings built so far.
    adnet::AdNetworkSettings settings;
    /// Share of requests filled.
    Net& fill(double v) {
        settings.fill_rate = v;
        return *this;
    }
    /// Load latency in seconds.
    Net& latency(double v) {
        settings.latency_seconds = v;
        return *this;
    }
    /// Every show fails.
    Net& fail_show() {
        settings.fail_show = true;
        return *this;
    }
    /// Whether the consent form is required.
    Net& consent(bool required) {
        settings.consent_required = required;
        return *this;
    }
    /// Seconds before a full-screen ad offers its close button.
    Net& close_delay(double v) {
        settings.close_delay_seconds = v;
        return *this;
    }
    /// Seconds a rewarded ad counts down.
    Net& reward(double v) {
        settings.reward_seconds = v;
        return *this;
    }
    /// The settings.
    operator adnet::AdNetworkSettings() const { return settings; }
};

/// One program run with the ad network installed.
class AdsWorld {
  public:
    /// A run with those network settings; `memory_mb` is the device's memory; `data_dir` empty
    /// keeps the consent answer in memory and lets the analytics check fail. Unless the test is
    /// about consent, the player needs no form and ads may be requested.
    explicit AdsWorld(adnet::AdNetworkSettings settings = {}, int memory_mb = 4096,
                      std::filesystem::path data_dir = {}, bool ask_consent = false) {
        if (!ask_consent && !settings.consent_required) settings.consent_required = false;
        ads::reset_statics();
        level::reset_statics();
        engine::Log::get().set_echo(false);
        engine::Log::get().clear();
        std::vector<std::string> errors;
        world_ = offroad::make_world(engine::make_null_services(&backends), OFFROAD_CONTENT_DIR, errors);
        for (const std::string& e : errors) ADD_FAILURE() << e;
        world_->ui().set_screen_size(1280, 720);
        backends.app->set_system_memory_mb(memory_mb);
        adnet::install(*world_, settings, data_dir);
        analytics::install(*world_, data_dir);
    }
    /// Leaves no class-wide value behind.
    ~AdsWorld() {
        world_.reset();
        ads::reset_statics();
        level::reset_statics();
        engine::Log::get().set_echo(true);
    }

    /// The world.
    engine::World& world() { return *world_; }
    /// The SDK host.
    platform::SdkHost& host() { return *platform::find_sdk_host(*world_); }
    /// The network behind the advertising interface.
    adnet::AdNetwork& network() { return static_cast<adnet::AdNetwork&>(*host().ads); }
    /// Its overlay.
    adnet::AdOverlay& overlay() { return *network().overlay(); }

    /// A new object carrying an ad service, started at once (awake runs as it is added).
    ads::AdsManager& add_service(const std::string& name = "AdsManager") {
        engine::GameObject& o = world_->create_object(name);
        return o.add_component<ads::AdsManager>();
    }
    /// Runs whole frames of 1/60 s.
    void frames(int n) {
        for (int i = 0; i < n; ++i) world_->frame(1.0 / 60.0);
    }
    /// Runs `s` seconds of frames.
    void seconds(double s) { frames(static_cast<int>(std::lround(s * 60))); }
    /// Error lines logged since the run began.
    size_t errors() const { return engine::Log::get().count(engine::LogLevel::error); }

    /// The network's banner behind a view handle, or nullptr.
    static adnet::NetworkBanner* banner(const std::shared_ptr<platform::BannerView>& view) {
        return dynamic_cast<adnet::NetworkBanner*>(view.get());
    }
    /// True when that view is drawn.
    static bool drawn(const std::shared_ptr<platform::BannerView>& view) {
        adnet::NetworkBanner* b = banner(view);
        return b && b->object() && b->object()->active_in_hierarchy();
    }
    /// How many requests named that unit id.
    int requests_for(std::string_view id) {
        int n = 0;
        for (const std::string& u : network().requested_units()) n += u == id;
        return n;
    }

    /// The concrete null backends.
    engine::NullBackends backends;

  private:
    /// The run.
    std::unique_ptr<engine::World> world_;
};

/// An ad service configured as a scene would set it, with the SDK initialised and the first
/// frame run (the SDK's answer arrives there and the schedule starts).
inline ads::AdsManager& started_service(AdsWorld& w, bool app_open = false) {
    ads::AdsManager& m = w.add_service();
    m.showAppOpenAd = app_open;
    m.StopShowingAdsOnLowEndDevices = true;
    m.admobBannerIds = {"banner-a", "banner-b", "banner-c"};
    m.admobInterstitialIds = {"inter-0", "inter-1", "inter-2", "inter-3", "inter-4"};
    m.admobRewardedInterstitialID = "rewarded-inter";
    m.admobRewardedVideoID = "rewarded";
    m.appOpenAdID = "app-open";
    m.InitializeAdmob();
    w.frames(1);
    return m;
}

} // namespace ads_test
