#pragma once
#include <string_view>

namespace platform {

/// The ad network's published test units: requests for them are served with labelled test ads.
namespace test_ad_units {
/// Banner test unit.
inline constexpr const char* banner = "ca-app-pub-3940256099942544/6300978111";
/// Interstitial test unit.
inline constexpr const char* interstitial = "ca-app-pub-3940256099942544/1033173712";
/// Rewarded-interstitial test unit.
inline constexpr const char* rewarded_interstitial = "ca-app-pub-3940256099942544/5354046379";
/// Rewarded test unit.
inline constexpr const char* rewarded = "ca-app-pub-3940256099942544/5224354917";
/// App-open test unit used while test ads are on.
inline constexpr const char* app_open = "ca-app-pub-3940256099942544/9257395921";
/// The older app-open test unit, written into an empty app-open id.
inline constexpr const char* app_open_fallback = "ca-app-pub-3940256099942544/3419835294";
} // namespace test_ad_units

/// True for any of the published test units.
bool is_test_ad_unit(std::string_view unit_id);

} // namespace platform
