#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>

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

/// Textures loaded from the content folder once and kept; a file that cannot be read gives the
/// white texture and one warning, so a broken picture never stops a frame.
class TextureCache {
  public:
    /// Makes the white fallback.
    explicit TextureCache(std::filesystem::path content_dir);
    /// Frees the textures.
    ~TextureCache();
    /// The texture of a file relative to the content folder; the white one for "". Surface
    /// textures repeat; UI ones (`repeat` false) clamp, so a sprite's edge never bleeds.
    const Texture& get(const std::string& file, bool repeat = true);
    /// A 1x1 white texture for flat colours.
    const Texture& white() const { return *white_; }
    /// The UI pictures of the content's "ui" folder in one texture, packed at first use.
    const UiAtlas& ui_atlas();

  private:
    /// Where files are looked up.
    std::filesystem::path content_dir_;
    /// The fallback.
    std::unique_ptr<Texture> white_;
    /// The packed UI pictures, once asked for.
    std::unique_ptr<UiAtlas> ui_atlas_;
    /// Loaded textures by file name and wrap mode; nullptr for files that failed.
    std::map<std::pair<std::string, bool>, std::unique_ptr<Texture>> loaded_;
};

} // namespace sdl_gl
