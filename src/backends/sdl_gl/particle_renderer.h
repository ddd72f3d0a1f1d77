#pragma once
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "backends/sdl_gl/shader_program.h"
#include "engine/render/particle_set.h"

namespace engine {
class World;
class ParticleSet;
class Weather;
} // namespace engine

namespace sdl_gl {

/// How the frame's sprites are seen and lit: the camera and the scene's light as its surfaces have it.
struct ParticleView {
    /// The camera's projection of the world, its position and its axes in the world.
    glm::mat4 view_proj{1.0f};
    glm::vec3 eye{0.0f}, right{1.0f, 0.0f, 0.0f}, up{0.0f, 1.0f, 0.0f}, forward{0.0f, 0.0f, 1.0f};
    /// Screen pixels a metre spans one metre from the eye.
    float pixels_per_metre = 1.0f;
    /// The direction the sun's light travels and its radiance (black without a sun).
    glm::vec3 sun_dir{0.0f, -1.0f, 0.0f}, sun_color{0.0f};
    /// The sky's light from all round.
    glm::vec3 ambient{0.4f};
    /// The scene's fog (a density of 0 for none) and grade (tint and saturation, contrast).
    glm::vec3 fog_color{0.0f};
    float fog_density = 0.0f;
    glm::vec4 grade{1.0f};
    float contrast = 1.0f;
    /// Game time, seconds: the weather's drift and sway.
    double time = 0.0;
};

/// What the last frame's particles cost.
struct ParticleStats {
    /// Draw calls.
    int draw_calls = 0;
    /// Sprites of particle sets drawn.
    int sprites = 0;
    /// Weather sprites drawn.
    int weather_sprites = 0;
};

/// Draws the live particle sets' sprites (all in one instanced call, farthest first) and the
/// live weather (one call each, every sprite placed on the graphics card), blended over the
/// frame's surfaces and tested against their depth without writing it.
class ParticleRenderer {
  public:
    /// Compiles the programs; throws std::runtime_error when a shader fails.
    ParticleRenderer();
    /// Frees the buffers.
    ~ParticleRenderer();
    ParticleRenderer(const ParticleRenderer&) = delete;
    ParticleRenderer& operator=(const ParticleRenderer&) = delete;

    /// Draws into the bound framebuffer, whose depth holds the frame's surfaces.
    void draw(const engine::World& world, const ParticleView& view);
    /// What the last frame drew.
    const ParticleStats& stats() const { return stats_; }

  private:
    /// Lists the live sets and weathers again when the world's live set changed.
    void list(const engine::World& world);
    /// The uniforms both programs share.
    static void set_view(ShaderProgram& program, const ParticleView& view);
    /// One weather's sprites.
    void draw_weather(const engine::Weather& weather, const ParticleView& view);

    /// The programs.
    std::unique_ptr<ShaderProgram> sprites_;
    std::unique_ptr<ShaderProgram> weather_;
    /// The sprites' instance buffer and its vertex array; an empty one for the weather.
    unsigned instance_buffer_ = 0;
    unsigned sprite_vao_ = 0;
    unsigned weather_vao_ = 0;
    /// This frame's sprites in view, farthest first.
    std::vector<engine::Sprite> drawn_;
    /// The same being put in order, kept from frame to frame.
    std::vector<engine::Sprite> sorted_;
    /// Their distances, for the ordering.
    std::vector<std::pair<float, size_t>> order_;
    /// The live sets and weathers, and the world and version they were listed at.
    const engine::World* world_ = nullptr;
    uint64_t version_ = 0;
    std::vector<const engine::ParticleSet*> sets_;
    std::vector<const engine::Weather*> weathers_;
    /// The last frame's figures.
    ParticleStats stats_;
};

} // namespace sdl_gl
