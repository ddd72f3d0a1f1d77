#include "backends/sdl_gl/texture.h"

#include <iterator>

#include <stb_image.h>

#include "backends/sdl_gl/gl.h"
#include "backends/sdl_gl/ui_atlas.h"
#include "engine/core/log.h"

namespace sdl_gl {

Texture::Texture(int width, int height, int channels, const unsigned char* pixels, bool mipmaps, bool repeat)
    : size_(width, height) {
    // A texture loaded on first use mid-frame must not take the place of the one bound to the
    // active unit (the shadow map, another material's): the binding is put back after.
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glGenTextures(1, &id_);
    glBindTexture(GL_TEXTURE_2D, id_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const GLenum format = channels == 1 ? GL_RED : GL_RGBA;
    const GLint internal = channels == 1 ? GL_R8 : GL_RGBA8;
    glTexImage2D(GL_TEXTURE_2D, 0, internal, width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // The nearest mip level, filtered within it: against blending two levels a software renderer
    // fetches half the texels, and the ground's noise hides the step between levels.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
    if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
}

Texture::~Texture() { glDeleteTextures(1, &id_); }

void Texture::bind(int unit) const {
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(GL_TEXTURE_2D, id_);
}

TextureCache::TextureCache(std::filesystem::path content_dir) : content_dir_(std::move(content_dir)) {
    const unsigned char white[4] = {255, 255, 255, 255};
    white_ = std::make_unique<Texture>(1, 1, 4, white, false);
}

TextureCache::~TextureCache() = default;

const UiAtlas& TextureCache::ui_atlas() {
    if (!ui_atlas_) ui_atlas_ = std::make_unique<UiAtlas>(content_dir_, "ui");
    return *ui_atlas_;
}

void TextureCache::forget_files() {
    for (auto it = loaded_.begin(); it != loaded_.end();)
        it = it->second.texture ? loaded_.erase(it) : std::next(it);
    replaced_.clear();
}

namespace {

/// Times a `full`-sized picture can be halved and still cover `drawn` (0 when `drawn` is unset).
int halvings_for(glm::ivec2 full, glm::ivec2 drawn) {
    if (drawn.x <= 0 || drawn.y <= 0) return 0;
    int n = 0;
    while (full.x >> (n + 1) >= drawn.x && full.y >> (n + 1) >= drawn.y) ++n;
    return n;
}

/// Halves an RGBA picture `n` times, each texel the mean of the 2x2 it covers.
std::vector<unsigned char> halve(const unsigned char* pixels, glm::ivec2& size, int n) {
    std::vector<unsigned char> from(pixels, pixels + static_cast<size_t>(size.x) * static_cast<size_t>(size.y) * 4);
    for (; n > 0; --n) {
        const glm::ivec2 half = size / 2;
        std::vector<unsigned char> to(static_cast<size_t>(half.x) * static_cast<size_t>(half.y) * 4);
        for (int y = 0; y < half.y; ++y)
            for (int x = 0; x < half.x; ++x)
                for (int c = 0; c < 4; ++c) {
                    auto at = [&](int dx, int dy) {
                        return from[((static_cast<size_t>(2 * y + dy) * static_cast<size_t>(size.x)) +
                                     static_cast<size_t>(2 * x + dx)) *
                                        4 +
                                    static_cast<size_t>(c)];
                    };
                    to[(static_cast<size_t>(y) * static_cast<size_t>(half.x) + static_cast<size_t>(x)) * 4 +
                       static_cast<size_t>(c)] =
                        static_cast<unsigned char>((at(0, 0) + at(1, 0) + at(0, 1) + at(1, 1) + 2) / 4);
                }
        from = std::move(to);
        size = half;
    }
    return from;
}

} // namespace

const Texture& TextureCache::get(const std::string& file, bool repeat, glm::ivec2 drawn) {
    if (file.empty()) return *white_;
    auto it = loaded_.find({file, repeat});
    if (it != loaded_.end() && it->second.texture && halvings_for(it->second.full, drawn) < it->second.halvings) {
        replaced_.push_back(std::move(it->second.texture));
        loaded_.erase(it);
        it = loaded_.end();
    }
    if (it == loaded_.end()) {
        int w = 0, h = 0, channels = 0;
        // GL's first texture row is the bottom one; flip so v = 1 is the picture's top.
        stbi_set_flip_vertically_on_load(1);
        unsigned char* pixels = stbi_load((content_dir_ / file).string().c_str(), &w, &h, &channels, 4);
        stbi_set_flip_vertically_on_load(0);
        Loaded entry;
        if (pixels) {
            entry.full = {w, h};
            entry.halvings = halvings_for(entry.full, drawn);
            if (entry.halvings > 0) {
                glm::ivec2 size = entry.full;
                const std::vector<unsigned char> small = halve(pixels, size, entry.halvings);
                entry.texture = std::make_unique<Texture>(size.x, size.y, 4, small.data(), true, repeat);
            } else {
                entry.texture = std::make_unique<Texture>(w, h, 4, pixels, true, repeat);
            }
            stbi_image_free(pixels);
        } else {
            engine::log_warning("The texture '" + file + "' cannot be read; drawing it white");
        }
        it = loaded_.emplace(std::pair{file, repeat}, std::move(entry)).first;
    }
    return it->second.texture ? *it->second.texture : *white_;
}

} // namespace sdl_gl
