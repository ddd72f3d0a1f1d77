#pragma once
#include <array>
#include <string_view>
#include <tuple>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/reflect/named_enum.h"
#include "engine/reflect/type_info.h"

namespace engine {

/// How a light spreads.
enum class LightType { directional, point, spot };

/// Scene words of the light types.
template <> struct EnumNames<LightType> {
    /// In the enum's order.
    static constexpr std::array<std::string_view, 3> names{"directional", "point", "spot"};
};

/// A light at its object's transform; directional and spot lights shine along +Z.
class Light : public Component {
  public:
    /// Sun-like, bulb-like or cone.
    LightType type = LightType::directional;
    /// Its colour (alpha unused).
    glm::vec4 color{1.0f};
    /// Brightness multiplier.
    float intensity = 1.0f;
    /// Reach of point and spot lights in metres.
    float range = 10.0f;
    /// Full cone angle of a spot light in degrees.
    float spot_angle = 30.0f;

    /// Scene fields.
    static constexpr auto fields() {
        return std::tuple{field("type", &Light::type), field("color", &Light::color),
                          field("intensity", &Light::intensity), field("range", &Light::range),
                          field("spot_angle", &Light::spot_angle)};
    }
};

} // namespace engine
