#include "backends/sdl_gl/texture.h"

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

const Texture& TextureCache::get(const std::string& file, bool repeat) {
    if (file.empty()) return *white_;
    auto it = loaded_.find({file, repeat});
    if (it == loaded_.end()) {
        int w = 0, h = 0, channels = 0;
        // GL's first texture row is the bottom one; flip so v = 1 is the picture's top.
        stbi_set_flip_vertically_on_load(1);
        unsigned char* pixels = stbi_load((content_dir_ / file).string().c_str(), &w, &h, &channels, 4);
        stbi_set_flip_vertically_on_load(0);
        std::unique_ptr<Texture> texture;
        if (pixels) {
            texture = std::make_unique<Texture>(w, h, 4, pixels, true, repeat);
            stbi_image_free(pixels);
        } else {
            engine::log_warning("The texture '" + file + "' cannot be read; drawing it white");
        }
        it = loaded_.emplace(std::pair{file, repeat}, std::move(texture)).first;
    }
    return it->second ? *it->second : *white_;
}

} // namespace sdl_gl
