#pragma once
#include <tuple>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/list.h"
#include "engine/reflect/type_info.h"
#include "vehicle/road_grid.h"

namespace vehicle {

/// A level's driving line from its spawn point to its goal, for the autopilot: world points in
/// order and the speed to hold on the straights. It sits on the level's root, so the route of the
/// active level is the live one.
class VehicleRoute : public engine::Component {
  public:
    /// The line's points, spawn end first.
    engine::List<glm::vec3> points;
    /// Speed on the straights, km/h; bends are taken slower.
    float cruise_kmh = 60.0f;
    /// Metres across the road that follows the line, centred on it.
    float road_width = 8.0f;

    /// Whether the world point lies on the road: within half its width of the line, across the
    /// ground (its height plays no part).
    bool on_road(glm::vec3 point) const;

    /// Scene fields.
    static constexpr auto fields() {
        return std::tuple{engine::field("points", &VehicleRoute::points),
                          engine::field("cruise_kmh", &VehicleRoute::cruise_kmh),
                          engine::field("road_width", &VehicleRoute::road_width)};
    }

  private:
    /// The line's stretches by square of the ground, built again whenever the points or the width
    /// changed: every wheel asks on_road each physics step.
    mutable RoadGrid grid_;
};

} // namespace vehicle
