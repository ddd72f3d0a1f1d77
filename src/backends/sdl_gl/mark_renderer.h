#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "backends/sdl_gl/shader_program.h"
#include "engine/render/ground_marks.h"

namespace engine {
class World;
} // namespace engine

namespace sdl_gl {

/// How the frame's ground marks are seen: the camera and the scene's fog.
struct MarkView {
    /// The camera's projection of the world and its position.
    glm::mat4 view_proj{1.0f};
    glm::vec3 eye{0.0f};
    /// The scene's fog density (0 for none).
    float fog_density = 0.0f;
};

/// Draws the live ground marks (wheel tracks) in one call: their corners gathered into one
/// buffer, multiplied onto the surfaces already drawn, tested against their depth without
/// writing it and pulled towards the camera so the ground under them never shows through.
class MarkRenderer {
  public:
    /// Compiles the program; throws std::runtime_error when a shader fails.
    MarkRenderer();
    /// Frees the buffer.
    ~MarkRenderer();
    MarkRenderer(const MarkRenderer&) = delete;
    MarkRenderer& operator=(const MarkRenderer&) = delete;

    /// Draws into the bound framebuffer, whose depth holds the frame's opaque surfaces.
    void draw(const engine::World& world, const MarkView& view);
    /// Triangles the last frame drew.
    size_t triangles() const { return drawn_.size() / 3; }

  private:
    /// Lists the live mark sets again when the world's live set changed.
    void list(const engine::World& world);

    /// The program.
    std::unique_ptr<ShaderProgram> program_;
    /// The corners' buffer and its vertex array.
    unsigned buffer_ = 0;
    unsigned vao_ = 0;
    /// This frame's corners, kept from frame to frame.
    std::vector<engine::MarkVertex> drawn_;
    /// The live sets, and the world and version they were listed at.
    const engine::World* world_ = nullptr;
    uint64_t version_ = 0;
    std::vector<const engine::GroundMarks*> sets_;
};

} // namespace sdl_gl
