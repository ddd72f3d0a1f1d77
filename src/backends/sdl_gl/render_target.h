#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace sdl_gl {

/// The offscreen colour and depth target a frame is drawn into before it goes to the window.
/// Keeping the finished frame here lets screenshots and tests read back exactly what the window
/// shows, at any time.
class RenderTarget {
  public:
    /// Nothing allocated until the first resize.
    RenderTarget() = default;
    /// Frees it.
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    /// Makes it `size` pixels (reallocates only on a change).
    void resize(glm::ivec2 size);
    /// The framebuffer name.
    unsigned framebuffer() const { return framebuffer_; }
    /// Its size in pixels.
    glm::ivec2 size() const { return size_; }
    /// Copies it onto the window's framebuffer of that size.
    void blit_to_window(glm::ivec2 window_size) const { blit_to(0, window_size); }
    /// Stretches its colour over the whole of `framebuffer`, `size` pixels, filtering linearly.
    void blit_to(unsigned framebuffer, glm::ivec2 size) const;
    /// Frees the GPU storage; the next resize makes it again.
    void release();
    /// The pixels, RGBA, rows from the top.
    std::vector<uint8_t> read_pixels() const { return read_framebuffer(framebuffer_, size_); }
    /// The pixels of `framebuffer` (0: the window's back buffer), `size` pixels, RGBA, rows from
    /// the top, opaque.
    static std::vector<uint8_t> read_framebuffer(unsigned framebuffer, glm::ivec2 size);

  private:
    /// The framebuffer and its attachments.
    unsigned framebuffer_ = 0, color_ = 0, depth_ = 0;
    /// Its size.
    glm::ivec2 size_{0};
};

} // namespace sdl_gl
