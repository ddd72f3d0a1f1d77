/*
 * Rebuilds its lookup grid lazily, when a query finds the points or width changed.
 */
#include "vehicle/vehicle_route.h"

namespace vehicle {

bool VehicleRoute::on_road(glm::vec3 point) const {
    if (!grid_.built_for(points.items(), road_width)) grid_.build(points.items(), road_width);
    return grid_.on_road(point);
}

} // namespace vehicle
