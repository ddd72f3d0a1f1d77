#pragma once
#include <optional>
#include <string>
#include <vector>

namespace adnet {

/// One of the game's cross-promotion titles the network serves as a house ad.
struct HouseAd {
    /// The title shown on the creative.
    std::string title;
    /// The store page a click opens (through the safe URL opener).
    std::string url;
};

/// How the local ad network behaves; the command line sets the first four.
struct AdNetworkSettings {
    /// Share of requests that are filled, 0 to 1 (--ad-fill).
    double fill_rate = 1.0;
    /// Seconds a load or an initialisation takes (--ad-latency); above 0 a worker thread
    /// completes it, at 0 the answer arrives in the next frame.
    double latency_seconds = 0.0;
    /// Every show fails (--ad-fail-show).
    bool fail_show = false;
    /// Whether the consent form is required (--consent-required); unset: only while the player
    /// has not answered yet.
    std::optional<bool> consent_required;
    /// Seconds before a full-screen ad offers its close button.
    double close_delay_seconds = 3.0;
    /// Seconds a rewarded ad counts down before it grants its reward.
    double reward_seconds = 5.0;
    /// Seed of the fill draws, so two runs with the same settings serve the same ads.
    unsigned seed = 1;
    /// The creatives the network serves, in turn.
    std::vector<HouseAd> house_ads = {
        {"Monster Truck Arena", "https://offroadmissions.example/titles/monster-truck-arena"},
        {"Hill Bus Driver", "https://offroadmissions.example/titles/hill-bus-driver"},
        {"Cargo Jeep Transport", "https://offroadmissions.example/titles/cargo-jeep-transport"},
        {"Snow Tractor Rescue", "https://offroadmissions.example/titles/snow-tractor-rescue"},
    };
};

} // namespace adnet
