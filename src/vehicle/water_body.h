#pragma once
#include <tuple>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/reflect/type_info.h"
#include "engine/render/material.h"

namespace vehicle {

/// A body of water a vehicle can wade into: its surface lies level at the object's height,
/// `size` across its x and along its z, turned with the object. Where the ground rises over the
/// surface (its bank) there is no water to wade in, however wide the surface is drawn.
class WaterBody : public engine::Component {
  public:
    /// The surface's extent across (the object's x) and along (its z), metres.
    glm::vec2 size{10.0f};
    /// What the spray of a vehicle wading in it looks like; empty: the vehicle's own spray material.
    engine::Ref<engine::Material> spray;

    /// How deep a point at `at` lies under the surface (0 over it or off the surface's extent).
    float depth_at(const glm::vec3& at) const;

    /// Scene fields.
    static constexpr auto fields() {
        return std::tuple{engine::field("size", &WaterBody::size).at_least(0),
                          engine::field("spray", &WaterBody::spray)};
    }
};

} // namespace vehicle
