#pragma once
#include <vector>

#include "backends/sdl_gl/mesh_data.h"

namespace sdl_gl {

/// Cuts a mesh that spans more than `tile` metres across the ground (a terrain, a long road)
/// into square tiles of that side, each triangle in the tile that holds its centre, so each
/// tile is culled, ordered and lit on its own; a smaller mesh comes back whole.
std::vector<MeshData> split_into_tiles(MeshData data, float tile);

} // namespace sdl_gl
