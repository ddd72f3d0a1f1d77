#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "backends/sdl_gl/texture.h"

namespace sdl_gl {

/// The UI pictures of one content folder packed into one texture with a white patch, so a
/// screen of panels, buttons and icons draws in one call instead of one per picture. Large
/// pictures (full-screen backdrops) stay out and keep textures of their own.
class UiAtlas {
  public:
    /// Packs every PNG of `content_dir / folder` no larger than `max_side` on either side,
    /// named as sprites name their texture (`folder/file.png`); a picture that cannot be read
    /// or does not fit stays out (the texture cache then loads it alone).
    UiAtlas(const std::filesystem::path& content_dir, const std::string& folder, int max_side = 512);

    /// Where a packed picture lies, in atlas pixels from the top-left: x, y, width, height;
    /// nullptr when it is not in the atlas.
    const glm::vec4* find(const std::string& file) const;
    /// A patch of white texels (x, y, width, height from the top-left), for flat colours.
    const glm::vec4& white() const { return white_; }
    /// The packed texture.
    const Texture& texture() const { return *texture_; }

  private:
    /// Packed pictures by name.
    std::map<std::string, glm::vec4> places_;
    /// The white patch.
    glm::vec4 white_{0.0f};
    /// The upload.
    std::unique_ptr<Texture> texture_;
};

} // namespace sdl_gl
