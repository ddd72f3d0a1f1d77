/*
 * Sorts a mesh's triangles into a grid of square tiles over XZ, giving each tile its own compact
 * vertex list. Triangles are moved whole, never cut, so a piece can reach past its square. Pieces
 * come out row by row along z, without the empty ones.
 */
#include "backends/sdl_gl/mesh_tiles.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace sdl_gl {

std::vector<MeshData> split_into_tiles(MeshData data, float tile) {
    std::vector<MeshData> out;
    if (data.vertices.empty() || tile <= 0.0f) {
        out.push_back(std::move(data));
        return out;
    }
    glm::vec2 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
    for (const Vertex& v : data.vertices) {
        low = glm::min(low, glm::vec2(v.position.x, v.position.z));
        high = glm::max(high, glm::vec2(v.position.x, v.position.z));
    }
    // Rounded up so a partial tile still counts: 250 wide with tiles of 100 gives 3. The max keeps
    // one tile when the mesh has no extent along an axis.
    const int across = std::max(1, static_cast<int>(std::ceil((high.x - low.x) / tile)));
    const int down = std::max(1, static_cast<int>(std::ceil((high.y - low.y) / tile)));
    if (across * down == 1) {
        out.push_back(std::move(data));
        return out;
    }
    out.resize(static_cast<size_t>(across) * static_cast<size_t>(down));
    // Per tile, the index each shared vertex got there (a vertex on a tile's edge is copied into
    // every tile that uses it).
    std::vector<std::vector<uint32_t>> remap(out.size());
    constexpr uint32_t unset = std::numeric_limits<uint32_t>::max();
    for (size_t t = 0; t + 2 < data.indices.size(); t += 3) {
        const uint32_t corners[3] = {data.indices[t], data.indices[t + 1], data.indices[t + 2]};
        const glm::vec3 centre = (data.vertices[corners[0]].position + data.vertices[corners[1]].position +
                                  data.vertices[corners[2]].position) /
                                 3.0f;
        // A centre on the far edge would land one past the end: 200 wide with tiles of 100 has
        // tiles 0 and 1, yet a centre at 200 divides to 2.
        const int x = std::clamp(static_cast<int>((centre.x - low.x) / tile), 0, across - 1);
        const int z = std::clamp(static_cast<int>((centre.z - low.y) / tile), 0, down - 1);
        const size_t k = static_cast<size_t>(z) * static_cast<size_t>(across) + static_cast<size_t>(x);
        MeshData& piece = out[k];
        std::vector<uint32_t>& map = remap[k];
        // Made on a tile's first triangle, since each table is as long as the whole vertex list.
        if (map.empty()) map.assign(data.vertices.size(), unset);
        for (const uint32_t c : corners) {
            if (map[c] == unset) {
                map[c] = static_cast<uint32_t>(piece.vertices.size());
                piece.vertices.push_back(data.vertices[c]);
            }
            piece.indices.push_back(map[c]);
        }
    }
    // Must come last: until here a tile's position in out is also its index in remap.
    std::erase_if(out, [](const MeshData& piece) { return piece.indices.empty(); });
    return out;
}

} // namespace sdl_gl
