#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "backends/sdl_gl/mesh_data.h"

namespace sdl_gl {

/// A flat road strip through the waypoints, `width` metres across, facing up. The texture's
/// v coordinate runs along the road, one repeat every `metres_per_repeat`; u spans its width.
/// Fewer than two distinct waypoints give an empty mesh.
MeshData build_road(const std::vector<glm::vec3>& waypoints, float width, float metres_per_repeat);

} // namespace sdl_gl
