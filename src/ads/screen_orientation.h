#pragma once
#include <array>
#include <string_view>

#include "engine/reflect/named_enum.h"

namespace ads {

/// The screen orientations a scene can configure.
enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

} // namespace ads

namespace engine {
/// Scene words of the orientations.
template <> struct EnumNames<ads::ScreenOrientation> {
    /// In the enum's order.
    static constexpr std::array<std::string_view, 5> names{"Portrait", "PortraitUpsideDown", "LandscapeLeft",
                                                           "LandscapeRight", "AutoRotation"};
};
} // namespace engine
