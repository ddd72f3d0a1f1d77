#pragma once
#include <memory>

#include <glm/glm.hpp>

#include "backends/sdl_gl/gpu_mesh.h"
#include "backends/sdl_gl/shader_program.h"

namespace engine {
class Material;
}

namespace sdl_gl {

/// What water takes from the frame: the view, the sun, the sky it mirrors, and the scene's fog
/// and grade, so it sits in the picture like the surfaces around it.
struct WaterLight {
    /// The view's matrix and the eye.
    glm::mat4 view_proj{1.0f};
    glm::vec3 eye{0.0f};
    /// The direction the sun's light travels, and its radiance (black without a sun).
    glm::vec3 sun_dir{0.0f, -1.0f, 0.0f};
    glm::vec3 sun_color{0.0f};
    /// The sky's light on a surface facing up.
    glm::vec3 ambient{0.0f};
    /// The sky overhead and at the horizon, as the sky pass draws them.
    glm::vec3 sky{0.0f};
    glm::vec3 horizon{0.0f};
    /// The fog's colour and density (0: none).
    glm::vec3 fog_color{0.0f};
    float fog_density = 0.0f;
    /// The grade: tint with saturation in alpha, and contrast.
    glm::vec4 grade{1.0f};
    float contrast = 1.0f;
    /// Game time in seconds, which moves the waves (and stops them while the game is paused).
    float seconds = 0.0f;
};

/// Draws the see-through water and ice materials in the transparent pass. Their meshes carry the
/// depth under the surface as their height, so the darker deep water, the shore's edge and the
/// reflection cost one program and no extra pass.
class WaterSurface {
  public:
    /// Whether the material is one of the water shaders.
    static bool draws(const engine::Material& material);
    /// The frame's light, before the first draw of a frame.
    void begin(const WaterLight& light);
    /// Draws `count` instances of `mesh` (as a batch of the shared instance buffer) in `material`.
    /// Leaves its own program bound.
    void draw(const engine::Material& material, const GpuMesh& mesh, unsigned instance_buffer, size_t offset,
              int count);

  private:
    /// The program for one of the two kinds, built on first use and given the frame's light once.
    ShaderProgram& program(bool ice);

    /// Moving water and still ice.
    std::unique_ptr<ShaderProgram> water_, ice_;
    /// This frame's light, and which programs have it.
    WaterLight light_;
    bool water_lit_ = false, ice_lit_ = false;
};

} // namespace sdl_gl
