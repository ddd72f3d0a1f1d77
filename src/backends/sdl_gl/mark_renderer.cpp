/*
 * Gathers the triangle corners of the live ground marks each frame and darkens the drawn scene
 * with them in one draw call. The constructor records the vertex layout once; draw then refreshes
 * the cached list of sets, has each set write its corners into a shared vector, uploads that and
 * draws it. It has to run after the opaque surfaces, since it multiplies their colour and tests
 * against their depth.
 */
#include "backends/sdl_gl/mark_renderer.h"

#include <cstddef>

#include "backends/sdl_gl/gl.h"
#include "backends/sdl_gl/mark_shaders.h"
#include "engine/core/component_cast.h"
#include "engine/core/world.h"

namespace sdl_gl {

MarkRenderer::MarkRenderer()
    : program_(std::make_unique<ShaderProgram>("ground marks", shaders::mark_vertex, shaders::mark_fragment)) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &buffer_);
    glBindVertexArray(vao_);
    // glVertexAttribPointer stores the buffer bound at that moment in the vertex array, so this
    // bind must precede the attribute calls.
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    const auto stride = static_cast<GLsizei>(sizeof(engine::MarkVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(engine::MarkVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(engine::MarkVertex, shade)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(engine::MarkVertex, uv)));
    glBindVertexArray(0);
}

MarkRenderer::~MarkRenderer() {
    glDeleteBuffers(1, &buffer_);
    glDeleteVertexArrays(1, &vao_);
}

void MarkRenderer::list(const engine::World& world) {
    // Only the choice of sets is cached; their corners are written afresh every frame, so marks
    // that grow need no new version.
    if (world_ == &world && version_ == world.live_version()) return;
    world_ = &world;
    version_ = world.live_version();
    sets_.clear();
    for (engine::Component* c : world.components())
        if (auto* marks = engine::component_as<engine::GroundMarks>(c); marks && marks->is_live())
            sets_.push_back(marks);
}

void MarkRenderer::draw(const engine::World& world, const MarkView& view) {
    list(world);
    drawn_.clear();
    for (const engine::GroundMarks* set : sets_) set->write_marks(drawn_);
    // No tracks, no cost: most frames of most scenes.
    if (drawn_.empty()) return;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    // With culling off, marks show whichever way their triangles wind.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Negative values move depth towards the camera: the first grows with the triangle's slope,
    // the second is a constant step.
    glPolygonOffset(-1.0f, -2.0f);
    // A shade of 0.2 at half strength leaves the shader as 0.6, so ground of 0.5 becomes 0.3.
    glEnable(GL_BLEND);
    // What is there times the mark's colour; the frame's alpha stays as it was.
    glBlendFuncSeparate(GL_DST_COLOR, GL_ZERO, GL_ZERO, GL_ONE);
    program_->use();
    program_->set("u_view_proj", view.view_proj);
    program_->set("u_camera_pos", view.eye);
    program_->set("u_fog_density", view.fog_density);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(drawn_.size() * sizeof(engine::MarkVertex)),
                 drawn_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(drawn_.size()));
    glBindVertexArray(0);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_BLEND);
    // Depth clears obey this mask too, so leaving it off would keep a later glClear from resetting
    // depth.
    glDepthMask(GL_TRUE);
}

} // namespace sdl_gl
