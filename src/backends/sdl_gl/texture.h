#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace sdl_gl {

class UiAtlas;

/// An RGBA or single-channel 2D texture.
class Texture {
  public:
    /// Uploads `pixels` (RGBA8 when `channels` is 4, R8 when 1), with mipmaps when asked;
    /// `repeat` tiles it (surfaces), else its edges clamp (UI pictures, atlases).
    Texture(int width, int height, int channels, const unsigned char* pixels, bool mipmaps, bool repeat = false);
    /// Frees it.
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    /// Binds it to a texture unit.
    void bind(int unit) const;
    /// Size in pixels.
    glm::ivec2 size() const { return size_; }
    /// The GL texture name.
    unsigned id() const { return id_; }

  private:
    /// The GL texture.
    unsigned id_ = 0;
    /// Size in pixels.
    glm::ivec2 size_{0};
};

/// Textures loaded from the content folder at first use and kept until the scene changes; a file
/// that cannot be read gives the white texture and one warning, so a broken picture never stops a
/// frame.
class TextureCache {
  public:
    /// Makes the white fallback.
    explicit TextureCache(std::filesystem::path content_dir);
    /// Frees the textures.
    ~TextureCache();
    /// The texture of a file relative to the content folder; the white one for "". Surface
    /// textures repeat; UI ones (`repeat` false) clamp, so a sprite's edge never bleeds. A whole
    /// picture drawn at most `drawn` pixels on screen (none: any size) is kept halved while the
    /// half still covers that: a menu's thumbnail of a full-screen vista then holds a small
    /// texture, which the GPU would have filtered down to the same pixels. A later, larger draw
    /// loads it again at the size that one needs.
    const Texture& get(const std::string& file, bool repeat = true, glm::ivec2 drawn = glm::ivec2(0));
    /// A 1x1 white texture for flat colours.
    const Texture& white() const { return *white_; }
    /// The UI pictures of the content's "ui" folder in one texture, packed at first use.
    const UiAtlas& ui_atlas();
    /// Frees every texture loaded from a file (the white one and the UI atlas stay), for a scene
    /// change: the software rasteriser holds each texture in the process's own memory, so the
    /// menus' full-screen vistas would otherwise stay resident through every later screen. The
    /// next scene loads again what it draws; a file that failed stays failed, warned about once.
    void forget_files();
    /// Frees the textures replaced by larger loads during the frame just drawn.
    void frame_done() { replaced_.clear(); }

  private:
    /// Where files are looked up.
    std::filesystem::path content_dir_;
    /// The fallback.
    std::unique_ptr<Texture> white_;
    /// The packed UI pictures, once asked for.
    std::unique_ptr<UiAtlas> ui_atlas_;
    /// A file's texture as loaded.
    struct Loaded {
        /// The texture; nullptr for a file that failed.
        std::unique_ptr<Texture> texture;
        /// Times it was halved from the file's size.
        int halvings = 0;
        /// The file's own size in pixels.
        glm::ivec2 full{0};
    };
    /// Loaded textures by file name and wrap mode.
    std::map<std::pair<std::string, bool>, Loaded> loaded_;
    /// Textures a larger load took the place of this frame, which quads drawn earlier in it may
    /// still name.
    std::vector<std::unique_ptr<Texture>> replaced_;
};

} // namespace sdl_gl
