#pragma once
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "backends/sdl_gl/shader_program.h"

namespace sdl_gl {

class Texture;

/// Collects screen-space quads and draws them in as few calls as the texture changes allow,
/// in the order they were added.
class QuadBatch {
  public:
    /// Makes the program and buffers.
    QuadBatch();
    /// Frees the buffers.
    ~QuadBatch();
    QuadBatch(const QuadBatch&) = delete;
    QuadBatch& operator=(const QuadBatch&) = delete;

    /// Starts a pass over a target of that size in pixels (blending on, depth off).
    void begin(glm::ivec2 screen);
    /// Adds a quad: `rect` is x, y of the top-left corner, width, height in pixels; `uv` the
    /// texture's top-left and bottom-right coordinates. `text` reads coverage from the red channel.
    void quad(const glm::vec4& rect, const glm::vec4& uv, const glm::vec4& color, const Texture& texture,
              bool text);
    /// Greys the quads added from now on: 0 keeps their colours, 1 leaves only their brightness
    /// (a button that cannot be pressed). begin() sets it back to 0.
    void set_desaturation(float amount) { desaturation_ = amount; }
    /// Draws whatever is queued.
    void flush();
    /// Draw calls since the last begin().
    int draw_calls() const { return draw_calls_; }

  private:
    /// One corner.
    struct Corner {
        /// Screen pixels.
        glm::vec2 position;
        /// Texture coordinate.
        glm::vec2 uv;
        /// Tint.
        glm::vec4 color;
        /// How far its colour goes to grey, 0 to 1.
        float desaturation;
        /// 1 for text (coverage from the font texture), 0 for a picture.
        float text;
    };
    /// The UI program.
    std::unique_ptr<ShaderProgram> program_;
    /// The vertex array and its streaming buffer.
    unsigned vao_ = 0, buffer_ = 0;
    /// Queued corners, six a quad.
    std::vector<Corner> corners_;
    /// The picture texture of the queued quads.
    const Texture* picture_ = nullptr;
    /// Their font texture.
    const Texture* font_ = nullptr;
    /// What quads added now get (set_desaturation).
    float desaturation_ = 0.0f;
    /// Draw calls since begin().
    int draw_calls_ = 0;
};

} // namespace sdl_gl
