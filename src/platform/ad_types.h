#pragma once
#include <map>
#include <string>

namespace platform {

/// Where a banner sits on the screen; the numbers are the advertising SDK's position codes.
enum class AdPosition {
    Top = 0,
    Bottom = 1,
    TopLeft = 2,
    TopRight = 3,
    BottomLeft = 4,
    BottomRight = 5,
    Center = 6
};

/// A banner's named size, as the advertising SDK knows them.
struct AdSize {
    /// The SDK's size families.
    enum class Kind { standard, medium_rectangle, anchored_adaptive, smart };
    /// Width value that asks an adaptive banner for the whole screen width.
    static constexpr int full_width = -1;

    /// Which family.
    Kind kind = Kind::standard;
    /// Adaptive banners only: the width asked for, or full_width.
    int width = 0;

    /// The standard banner (320x50).
    static constexpr AdSize banner() { return {Kind::standard, 0}; }
    /// The medium rectangle (300x250).
    static constexpr AdSize medium_rectangle() { return {Kind::medium_rectangle, 0}; }
    /// The smart banner (full width, height from the screen).
    static constexpr AdSize smart_banner() { return {Kind::smart, 0}; }
    /// The anchored adaptive size for the current orientation, `width` wide (or full_width).
    static constexpr AdSize anchored_adaptive(int width) { return {Kind::anchored_adaptive, width}; }
    /// Same family and width.
    bool operator==(const AdSize&) const = default;
};

/// One ad request; extras carry network-specific switches such as "collapsible".
struct AdRequest {
    /// Extra key/value pairs sent with the request.
    std::map<std::string, std::string> extras;
};

/// Why a load or a show did not happen.
struct AdError {
    /// The network's error code.
    int code = 0;
    /// Readable cause.
    std::string message;
};

/// What a rewarded ad grants once it has been watched.
struct Reward {
    /// The reward's kind, as configured on the ad unit.
    std::string type;
    /// How much of it.
    double amount = 0;
};

} // namespace platform
