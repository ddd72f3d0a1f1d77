#pragma once
#include <array>
#include <string_view>
#include <tuple>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/reflect/named_enum.h"
#include "engine/reflect/type_info.h"

namespace engine {

/// What falls or drifts through the air of a place.
enum class WeatherKind { none, snow, sand, mist };

/// Scene words of the weather kinds.
template <> struct EnumNames<WeatherKind> {
    /// In the enum's order.
    static constexpr std::array<std::string_view, 4> names{"none", "snow", "sand", "mist"};
};

/// The weather of a scene, drawn by the renderer only in a box around the camera: snowflakes
/// falling and swaying, sand streaking low along the wind, or banks of mist lying at a height.
/// The sprites are placed from their number alone on the graphics card, so the weather costs the
/// game nothing a frame and the box wraps round the camera as it moves; what lies beyond the box
/// is never drawn.
class Weather : public Component {
  public:
    /// What it is; none draws nothing.
    WeatherKind kind = WeatherKind::none;
    /// Sprites in the box; kept within 0..max_count.
    int count = 0;
    /// The box's size (x, y, z), metres, centred on the camera.
    glm::vec3 area{30.0f, 15.0f, 30.0f};
    /// A sprite's diameter, metres (a sand streak's width; it is four times as long).
    float size = 0.1f;
    /// Its colour before the light; alpha its opacity at the centre.
    glm::vec4 color{1.0f};
    /// How it drifts through the world, m/s (falling snow, the wind for sand and mist).
    glm::vec3 drift{0.0f, -1.0f, 0.0f};
    /// The box's middle above the camera, metres; for mist, the world height the banks lie at.
    float height = 0.0f;

    /// The most sprites any weather draws, whatever the scene asks.
    static constexpr int max_count = 2000;

    /// Scene fields.
    static constexpr auto fields() {
        using C = Weather;
        return std::tuple{field("kind", &C::kind),    field("count", &C::count).at_least(0).at_most(max_count),
                          field("area", &C::area),    field("size", &C::size).above(0),
                          field("color", &C::color),  field("drift", &C::drift),
                          field("height", &C::height)};
    }
};

} // namespace engine
