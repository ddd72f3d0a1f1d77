#pragma once
#include <glm/glm.hpp>

namespace sdl_gl {

/// The sun's depth texture and the matrix that maps world space into it.
class ShadowMap {
  public:
    /// Makes a square depth target of `resolution` texels.
    explicit ShadowMap(int resolution);
    /// Frees it.
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    /// Aims the map: a box `radius` metres around `focus`, seen along the sun's direction.
    /// The box moves in whole texels so shadow edges do not shimmer as the camera moves.
    void aim(const glm::vec3& focus, const glm::vec3& sun_direction, float radius);
    /// Binds the target and clears it, ready for the depth pass.
    void begin() const;
    /// World to the map's clip space.
    const glm::mat4& light_view_proj() const { return light_view_proj_; }
    /// World to the map's texture coordinates and depth, each from 0 to 1.
    const glm::mat4& texture_view_proj() const { return texture_view_proj_; }
    /// Binds the depth texture (compare mode) to a texture unit.
    void bind_texture(int unit) const;
    /// Side in texels.
    int resolution() const { return resolution_; }
    /// Side of one texel in metres, as last aimed.
    float texel_metres() const { return texel_metres_; }

  private:
    /// Side in texels.
    int resolution_;
    /// The depth texture and its framebuffer.
    unsigned texture_ = 0, framebuffer_ = 0;
    /// Where the map looks.
    glm::mat4 light_view_proj_{1.0f};
    /// The same, onto texture coordinates.
    glm::mat4 texture_view_proj_{1.0f};
    /// A texel's side in metres.
    float texel_metres_ = 0.0f;
};

} // namespace sdl_gl
