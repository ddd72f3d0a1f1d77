/*
 * Queues quads as plain triangles on the CPU and sends them to GL when a texture has to change or
 * the caller flushes. One picture and one font texture can be queued together, so text and
 * pictures may alternate within a single draw call. A pass runs begin(), then quad() calls, then a
 * final flush(), without which the last quads are lost when begin() next clears the queue. The
 * blend and depth state set by begin() is left in place afterwards.
 */
#include "backends/sdl_gl/quad_batch.h"

#include "backends/sdl_gl/gl.h"
#include "backends/sdl_gl/shader_sources.h"
#include "backends/sdl_gl/texture.h"

namespace sdl_gl {

QuadBatch::QuadBatch() : program_(std::make_unique<ShaderProgram>("ui", shaders::ui_vertex, shaders::ui_fragment)) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &buffer_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    const auto stride = static_cast<GLsizei>(sizeof(Corner));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Corner, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Corner, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Corner, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Corner, desaturation)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Corner, text)));
    glBindVertexArray(0);
}

QuadBatch::~QuadBatch() {
    glDeleteBuffers(1, &buffer_);
    glDeleteVertexArrays(1, &vao_);
}

void QuadBatch::begin(glm::ivec2 screen) {
    corners_.clear();
    picture_ = font_ = nullptr;
    desaturation_ = 0.0f;
    draw_calls_ = 0;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so coverage builds up in the target: 0.5 drawn over 0.5 gives
    // 0.75, where the colour factors would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program_->use();
    program_->set("u_screen", glm::vec2(screen));
    program_->set("u_texture", 0);
    program_->set("u_font", 1);
}

void QuadBatch::quad(const glm::vec4& rect, const glm::vec4& uv, const glm::vec4& color, const Texture& texture,
                     bool text) {
    // Checked before the textures, so a quad that would not show never forces a flush.
    if (rect.z <= 0.0f || rect.w <= 0.0f || color.a <= 0.0f) return;
    const Texture*& slot = text ? font_ : picture_;
    // Picture A, font F, picture A stay in one batch; picture B then draws them first. The slot is
    // set after the flush because flush() clears both. Only the address is kept, so the texture
    // must outlive the batch.
    if (slot && slot != &texture) flush();
    slot = &texture;
    // Stored per corner rather than as a uniform, so changing the greying or switching between
    // text and pictures needs no new draw call.
    const float d = desaturation_;
    const float t = text ? 1.0f : 0.0f;
    const Corner tl{{rect.x, rect.y}, {uv.x, uv.y}, color, d, t};
    const Corner tr{{rect.x + rect.z, rect.y}, {uv.z, uv.y}, color, d, t};
    const Corner br{{rect.x + rect.z, rect.y + rect.w}, {uv.z, uv.w}, color, d, t};
    const Corner bl{{rect.x, rect.y + rect.w}, {uv.x, uv.w}, color, d, t};
    corners_.insert(corners_.end(), {tl, bl, br, tl, br, tr});
}

void QuadBatch::flush() {
    if (corners_.empty()) return;
    program_->use();
    if (picture_) picture_->bind(0);
    if (font_) font_->bind(1);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    // Replaces the whole store each time, so the buffer fits any queue length and earlier draws
    // keep their data.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(corners_.size() * sizeof(Corner)), corners_.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(corners_.size()));
    ++draw_calls_;
    glBindVertexArray(0);
    corners_.clear();
    // The next quads start a batch of their own textures.
    picture_ = font_ = nullptr;
}

} // namespace sdl_gl
