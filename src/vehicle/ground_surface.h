#pragma once
#include <tuple>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/reflect/type_info.h"
#include "engine/render/material.h"

namespace vehicle {

/// Marks the ground its object's collider gives the wheels: loose ground (mud, sand, snow,
/// gravel) crunches under the tyres and throws spray of its own colour when they slip. Ground
/// without one (rock, logs, ice) is hard: the tyres stay quiet on it and throw nothing.
class GroundSurface : public engine::Component {
  public:
    /// Whether the ground gives under the tyres.
    bool loose = true;
    /// What the spray thrown from it looks like; empty: the vehicle's own spray material.
    engine::Ref<engine::Material> spray;

    /// Scene fields.
    static constexpr auto fields() {
        return std::tuple{engine::field("loose", &GroundSurface::loose), engine::field("spray", &GroundSurface::spray)};
    }
};

/// The loose ground under a wheel, or nullptr when the wheel is in the air or on hard ground.
const GroundSurface* loose_ground(const engine::GameObject* ground);

} // namespace vehicle
