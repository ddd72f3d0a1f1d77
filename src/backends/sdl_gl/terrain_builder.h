#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "backends/sdl_gl/mesh_data.h"

namespace sdl_gl {

/// A grid of heights, row by row from -Z to +Z, each row from -X to +X.
struct HeightGrid {
    /// Samples across X (at least 2).
    int columns = 0;
    /// Samples across Z (at least 2).
    int rows = 0;
    /// Heights 0..1, columns * rows of them.
    std::vector<float> heights;

    /// The height at a sample, clamped to the grid's edges.
    float at(int column, int row) const;
};

/// Rolling hills from a seed: a few octaves of smooth value noise, 0..1.
HeightGrid noise_heights(int columns, int rows, uint32_t seed, float feature_size);
/// Heights from a grey image's brightness (the first channel); throws std::runtime_error when
/// the file cannot be read.
HeightGrid image_heights(const std::filesystem::path& file);
/// The terrain surface: `size.x` by `size.z` metres centred on the origin, heights scaled by
/// `size.y`, with smooth normals and the texture repeated `uv_scale` times across.
MeshData build_heightfield(const HeightGrid& grid, const glm::vec3& size, const glm::vec2& uv_scale);

} // namespace sdl_gl
