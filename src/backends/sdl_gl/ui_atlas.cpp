#include "backends/sdl_gl/ui_atlas.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include <stb_image.h>

namespace sdl_gl {

namespace {

/// Atlas width in texels; the height grows in powers of two to what the pictures need.
constexpr int atlas_width = 1024;
/// Texels around each picture that repeat its edge, so filtering at a nine-slice cut or a
/// picture's rim never reads a neighbour.
constexpr int gutter = 2;

/// One picture read from disk, rows from the top.
struct Picture {
    /// Its sprite name.
    std::string name;
    /// Size in texels.
    int width = 0, height = 0;
    /// RGBA.
    std::vector<uint8_t> rgba;
};

/// Reads the PNGs of a folder that are at most `max_side` on a side, in name order.
std::vector<Picture> read_pictures(const std::filesystem::path& dir, const std::string& folder, int max_side) {
    std::vector<Picture> out;
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".png") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        int w = 0, h = 0, channels = 0;
        if (!stbi_info(file.string().c_str(), &w, &h, &channels) || w > max_side || h > max_side) continue;
        unsigned char* pixels = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
        if (!pixels) continue;
        Picture p{folder + "/" + file.filename().string(), w, h, {}};
        p.rgba.assign(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
        stbi_image_free(pixels);
        out.push_back(std::move(p));
    }
    return out;
}

} // namespace

UiAtlas::UiAtlas(const std::filesystem::path& content_dir, const std::string& folder, int max_side) {
    std::vector<Picture> pictures =
        read_pictures(content_dir / folder, folder, std::min(max_side, atlas_width - 2 * gutter));
    // The white patch first: 4x4 texels, whose middle two never blend with anything else.
    Picture white{"", 4, 4, std::vector<uint8_t>(4 * 4 * 4, 255)};
    pictures.insert(pictures.begin(), std::move(white));
    // Shelves, tallest pictures first.
    std::vector<size_t> order(pictures.size());
    for (size_t k = 0; k < order.size(); ++k) order[k] = k;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return pictures[a].height > pictures[b].height; });
    std::vector<glm::ivec2> at(pictures.size());
    int x = 0, y = 0, shelf = 0;
    for (const size_t k : order) {
        const int w = pictures[k].width + 2 * gutter, h = pictures[k].height + 2 * gutter;
        if (x + w > atlas_width) {
            x = 0;
            y += shelf;
            shelf = 0;
        }
        at[k] = {x + gutter, y + gutter};
        x += w;
        shelf = std::max(shelf, h);
    }
    int height = 1;
    while (height < y + shelf) height *= 2;
    std::vector<uint8_t> atlas(static_cast<size_t>(atlas_width) * static_cast<size_t>(height) * 4, 0);
    for (size_t k = 0; k < pictures.size(); ++k) {
        const Picture& p = pictures[k];
        // Each texel of the picture and its gutter takes the nearest texel of the picture.
        for (int row = -gutter; row < p.height + gutter; ++row)
            for (int col = -gutter; col < p.width + gutter; ++col) {
                const int sr = std::clamp(row, 0, p.height - 1), sc = std::clamp(col, 0, p.width - 1);
                // Rows go in bottom first, as the texture cache uploads pictures.
                const int ar = height - 1 - (at[k].y + row), ac = at[k].x + col;
                std::memcpy(
                    &atlas[(static_cast<size_t>(ar) * atlas_width + static_cast<size_t>(ac)) * 4],
                    &p.rgba[(static_cast<size_t>(sr) * static_cast<size_t>(p.width) + static_cast<size_t>(sc)) * 4],
                    4);
            }
        const glm::vec4 place(at[k].x, at[k].y, p.width, p.height);
        if (p.name.empty())
            white_ = place + glm::vec4(1.0f, 1.0f, -2.0f, -2.0f);
        else
            places_[p.name] = place;
    }
    texture_ = std::make_unique<Texture>(atlas_width, height, 4, atlas.data(), false);
}

const glm::vec4* UiAtlas::find(const std::string& file) const {
    const auto it = places_.find(file);
    return it == places_.end() ? nullptr : &it->second;
}

} // namespace sdl_gl
