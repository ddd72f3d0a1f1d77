#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "backends/sdl_gl/mesh_data.h"

namespace sdl_gl {

/// Metres a road's banks reach out from its edges and down below them: deeper than the ground
/// under a road's edge ever lies below it, so no edge is seen hanging in the air.
inline constexpr float road_bank = 1.0f;

/// A flat road strip through the waypoints, `width` metres across, facing up, with a bank
/// sloping down at 45 degrees from each edge. The texture's v coordinate runs along the road,
/// one repeat every `metres_per_repeat`; u spans its width (0 and 1 on the banks). Fewer than
/// two distinct waypoints give an empty mesh.
MeshData build_road(const std::vector<glm::vec3>& waypoints, float width, float metres_per_repeat);

} // namespace sdl_gl
