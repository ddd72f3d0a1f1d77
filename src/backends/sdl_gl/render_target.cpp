/*
 * Keeps a framebuffer with a colour and a depth renderbuffer, and copies pixels to another
 * framebuffer or into memory. A nonzero framebuffer name means all three objects exist, so resize
 * creates them once and later only replaces their storage, and release can run repeatedly. Methods
 * that bind a framebuffer finish by binding 0, not the previous one, so callers must rebind their
 * own. The GL context must still be current at destruction.
 */
#include "backends/sdl_gl/render_target.h"

#include <algorithm>
#include <cstring>

#include "backends/sdl_gl/gl.h"

namespace sdl_gl {

RenderTarget::~RenderTarget() { release(); }

void RenderTarget::release() {
    if (!framebuffer_) return;
    glDeleteRenderbuffers(1, &depth_);
    glDeleteRenderbuffers(1, &color_);
    glDeleteFramebuffers(1, &framebuffer_);
    framebuffer_ = color_ = depth_ = 0;
    size_ = glm::ivec2(0);
}

void RenderTarget::resize(glm::ivec2 size) {
    // A request for 0 by 720 becomes 1 by 720, because an attachment without area leaves the
    // framebuffer incomplete.
    size = glm::max(size, glm::ivec2(1));
    if (size == size_ && framebuffer_) return;
    size_ = size;
    if (!framebuffer_) {
        glGenFramebuffers(1, &framebuffer_);
        glGenRenderbuffers(1, &color_);
        glGenRenderbuffers(1, &depth_);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void RenderTarget::blit_to(unsigned framebuffer, glm::ivec2 size) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    // Same size copies exactly; a stretch blends neighbours rather than repeating pixels.
    glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT,
                      size == size_ ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

std::vector<uint8_t> RenderTarget::read_framebuffer(unsigned framebuffer, glm::ivec2 size) {
    // Negative sides count as 0, so they give an empty result before GL sees them.
    const auto w = static_cast<size_t>(std::max(size.x, 0)), h = static_cast<size_t>(std::max(size.y, 0));
    std::vector<uint8_t> bottom_up(w * h * 4), out(w * h * 4);
    if (out.empty()) return out;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, bottom_up.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL delivers the bottom row first: with h = 3, output row 0 comes from row 2.
    for (size_t row = 0; row < h; ++row) std::memcpy(&out[row * w * 4], &bottom_up[(h - 1 - row) * w * 4], w * 4);
    // The frame is opaque whatever alpha the blending left behind.
    for (size_t k = 3; k < out.size(); k += 4) out[k] = 255;
    return out;
}

} // namespace sdl_gl
