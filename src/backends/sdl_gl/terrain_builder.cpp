/*
 * Makes terrain in two stages: a grid of 0..1 heights comes from seeded noise or from a picture,
 * then build_heightfield turns the grid into an indexed triangle mesh. Both sources give at least
 * 2 samples a side, which the mesh step relies on because it divides by the count less one. Row 0
 * is the -Z edge throughout.
 */
#include "backends/sdl_gl/terrain_builder.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <stb_image.h>

namespace sdl_gl {

namespace {

// Hashes a lattice point to a repeatable value from 0 to 1. Unsigned arithmetic lets negative
// coordinates and overflowing products wrap in a defined way.
float lattice(uint32_t seed, int x, int z) {
    uint32_t h = seed ^ (static_cast<uint32_t>(x) * 374761393u) ^ (static_cast<uint32_t>(z) * 668265263u);
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}

// Blends the four lattice values around the point. floor, unlike a plain cast, keeps the fractions
// within 0..1 for negative coordinates too.
float smooth_noise(uint32_t seed, float x, float z) {
    const int x0 = static_cast<int>(std::floor(x));
    const int z0 = static_cast<int>(std::floor(z));
    float fx = x - static_cast<float>(x0);
    float fz = z - static_cast<float>(z0);
    // Eases the fraction so the slope is zero at lattice points and neighbouring cells join
    // without a crease; 0.25 becomes 0.15625.
    fx = fx * fx * (3.0f - 2.0f * fx);
    fz = fz * fz * (3.0f - 2.0f * fz);
    const float a = lattice(seed, x0, z0), b = lattice(seed, x0 + 1, z0);
    const float c = lattice(seed, x0, z0 + 1), d = lattice(seed, x0 + 1, z0 + 1);
    return (a + (b - a) * fx) * (1.0f - fz) + (c + (d - c) * fx) * fz;
}

} // namespace

// Clamping lets build_heightfield ask for neighbours beyond the border. The grid must hold at
// least one sample.
float HeightGrid::at(int column, int row) const {
    column = std::clamp(column, 0, columns - 1);
    row = std::clamp(row, 0, rows - 1);
    return heights[static_cast<size_t>(row) * static_cast<size_t>(columns) + static_cast<size_t>(column)];
}

HeightGrid noise_heights(int columns, int rows, uint32_t seed, float feature_size) {
    HeightGrid grid{std::max(columns, 2), std::max(rows, 2), {}};
    grid.heights.reserve(static_cast<size_t>(grid.columns) * static_cast<size_t>(grid.rows));
    // feature_size counts samples: 16 puts lattice points 16 samples apart in the first octave,
    // then 8, 4 and 2.
    const float scale = 1.0f / std::max(feature_size, 1.0f);
    for (int r = 0; r < grid.rows; ++r)
        for (int c = 0; c < grid.columns; ++c) {
            float h = 0.0f, amplitude = 0.5f, frequency = scale, total = 0.0f;
            for (int octave = 0; octave < 4; ++octave) {
                // Each octave gets its own seed; with a shared one, all four would read the same
                // lattice values and line up at the origin.
                h += smooth_noise(seed + static_cast<uint32_t>(octave) * 101u, static_cast<float>(c) * frequency,
                                  static_cast<float>(r) * frequency) *
                     amplitude;
                total += amplitude;
                amplitude *= 0.5f;
                frequency *= 2.0f;
            }
            // The amplitudes add up to 0.9375, so dividing by their sum lets heights span the full
            // 0..1.
            grid.heights.push_back(h / total);
        }
    return grid;
}

HeightGrid image_heights(const std::filesystem::path& file) {
    int w = 0, h = 0, channels = 0;
    // One channel is requested, so colour pictures arrive as grey. The loop below turns the rows
    // over itself and so needs stb_image's global flip flag off, as TextureCache::get leaves it.
    unsigned char* pixels = stbi_load(file.string().c_str(), &w, &h, &channels, 1);
    if (!pixels) throw std::runtime_error("cannot read the height image '" + file.string() + "'");
    HeightGrid grid{w, h, {}};
    grid.heights.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    // Image rows run top to bottom; the top row is the far (+Z) edge of the terrain.
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c)
            grid.heights[static_cast<size_t>(h - 1 - r) * static_cast<size_t>(w) + static_cast<size_t>(c)] =
                static_cast<float>(
                    pixels[static_cast<size_t>(r) * static_cast<size_t>(w) + static_cast<size_t>(c)]) /
                255.0f;
    // Freed before the size check, so that throw does not leak the pixels.
    stbi_image_free(pixels);
    if (w < 2 || h < 2) throw std::runtime_error("the height image '" + file.string() + "' is under 2x2 pixels");
    return grid;
}

// Emits one vertex per sample and two triangles per cell: a 3x3 grid gives 9 vertices and 24
// indices. size.x and size.z must not be zero, since the slopes divide by the steps.
MeshData build_heightfield(const HeightGrid& grid, const glm::vec3& size, const glm::vec2& uv_scale) {
    MeshData out;
    const float step_x = size.x / static_cast<float>(grid.columns - 1);
    const float step_z = size.z / static_cast<float>(grid.rows - 1);
    out.vertices.reserve(static_cast<size_t>(grid.columns) * static_cast<size_t>(grid.rows));
    for (int r = 0; r < grid.rows; ++r)
        for (int c = 0; c < grid.columns; ++c) {
            Vertex v;
            v.position = {-size.x * 0.5f + static_cast<float>(c) * step_x, grid.at(c, r) * size.y,
                          -size.z * 0.5f + static_cast<float>(r) * step_z};
            // Central differences give the slope; the normal leans against it.
            const float dx = (grid.at(c + 1, r) - grid.at(c - 1, r)) * size.y / (2.0f * step_x);
            const float dz = (grid.at(c, r + 1) - grid.at(c, r - 1)) * size.y / (2.0f * step_z);
            // A rise of 1 metre per metre towards +X gives (-1, 1, 0) before normalising, tilted
            // back towards -X.
            v.normal = glm::normalize(glm::vec3(-dx, 1.0f, -dz));
            v.uv = glm::vec2(static_cast<float>(c) / static_cast<float>(grid.columns - 1),
                             static_cast<float>(r) / static_cast<float>(grid.rows - 1)) *
                   uv_scale;
            out.vertices.push_back(v);
        }
    const auto cols = static_cast<uint32_t>(grid.columns);
    for (uint32_t r = 0; r + 1 < static_cast<uint32_t>(grid.rows); ++r)
        for (uint32_t c = 0; c + 1 < cols; ++c) {
            // With 3 columns, the cell at r = 1, c = 0 has corners a = 3, b = 4, d = 6 and e = 7.
            const uint32_t a = r * cols + c, b = a + 1, d = a + cols, e = d + 1;
            // Rows grow towards +Z: a, d, e turns counter-clockwise seen from above.
            out.indices.insert(out.indices.end(), {a, d, e, a, e, b});
        }
    return out;
}

} // namespace sdl_gl
