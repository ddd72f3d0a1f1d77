#include "backends/sdl_gl/gl_renderer.h"

#include <chrono>
#include <cstring>

#include "backends/sdl_gl/font_atlas.h"
#include "backends/sdl_gl/frame_overlay.h"
#include "backends/sdl_gl/gl.h"
#include "backends/sdl_gl/png_file.h"
#include "backends/sdl_gl/quad_batch.h"
#include "backends/sdl_gl/sdl_window.h"
#include "backends/sdl_gl/texture.h"
#include "backends/sdl_gl/ui_painter.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/asset_registry.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/font.h"

namespace sdl_gl {

namespace {

/// Mesa's software rasterisers, which shade on worker threads whatever has been flushed to them.
bool software_rasteriser() {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name && (std::strstr(name, "llvmpipe") || std::strstr(name, "softpipe"));
}

/// Draw calls between flushes on a software rasteriser: often enough that its threads start on
/// the nearest batches early, seldom enough that each hand-over's own cost stays small.
constexpr int software_flush_draws = 8;

} // namespace

GlRenderer::GlRenderer(SdlWindow& window) : window_(window) { batch_ = std::make_unique<QuadBatch>(); }

GlRenderer::~GlRenderer() = default;

void GlRenderer::prepare(engine::World& world) {
    if (textures_) return;
    const auto& content = world.assets().content_dir();
    textures_ = std::make_unique<TextureCache>(content);
    scene_ = std::make_unique<SceneRenderer>(*textures_);
    if (software_rasteriser()) flush_draws_ = software_flush_draws;
    if (const engine::Font* font = world.assets().find<engine::Font>("Default")) {
        try {
            font_ = std::make_unique<FontFace>(content / font->file);
        } catch (const std::exception& e) {
            engine::log_error(std::string("Texts are not drawn: ") + e.what());
        }
    } else {
        engine::log_warning("The content has no font named 'Default'; texts are not drawn");
    }
    painter_ = std::make_unique<UiPainter>(*batch_, *textures_, font_.get());
}

void GlRenderer::render(engine::World& world) {
    const auto start = std::chrono::steady_clock::now();
    prepare(world);
    if (world.scenes().active_scene_name() != drawn_scene_) {
        textures_->forget_files();
        drawn_scene_ = world.scenes().active_scene_name();
    }
    const bool single_buffer = !window_.double_buffered();
    if (single_buffer) in_flight_.wait_for_room();
    const glm::ivec2 size = window_.drawable_size();
    scale_.update(times_.frame);
    // A frame that may be read back after it is shown is kept: drawn into the offscreen target,
    // which can be read at any time, and copied to the window. The rest are drawn straight into
    // the window, which spares the copy (on a software rasteriser it waits for the whole frame
    // and then copies it alone). A window with a single buffer keeps its last frame there until
    // the next one is drawn, so its frames are read back from the window itself and never copied.
    const bool keep = keep_frames_ && !single_buffer;
    if (keep)
        target_.resize(size);
    else
        target_.release();
    const unsigned framebuffer = keep ? target_.framebuffer() : 0;
    draw_frame(world, framebuffer, size);
    if (!shot_next_.empty()) save_next_shot(framebuffer, size);
    if (keep) target_.blit_to_window(size);
    shown_size_ = size;
    window_.swap();
    textures_->frame_done();
    if (single_buffer) in_flight_.submitted();
    check_errors();
    last_render_seconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void GlRenderer::draw_frame(engine::World& world, unsigned framebuffer, glm::ivec2 size) {
    const glm::ivec2 scene_size = glm::max(glm::ivec2(glm::round(glm::vec2(size) * scale_.value())), glm::ivec2(1));
    const bool full_size = scene_size == size;
    if (full_size)
        scene_target_.release();
    else
        scene_target_.resize(scene_size);
    const unsigned scene_framebuffer = full_size ? framebuffer : scene_target_.framebuffer();
    // Into a window's single buffer each flush would present the frame so far, waiting for the
    // rasteriser and copying it: there the whole frame is handed over at once.
    scene_->set_flush_every(scene_framebuffer == 0 && !window_.double_buffered() ? 0 : flush_draws_);
    scene_->render(world, scene_size, scene_framebuffer);
    if (!full_size) scene_target_.blit_to(framebuffer, size);
    scene_size_ = scene_size;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, size.x, size.y);
    painter_->paint(world, size, &pointers_);
    ui_draw_calls_ = batch_->draw_calls();
    if (overlay_ && font_)
        draw_frame_overlay(*batch_, *font_, textures_->white(), size, times_, scene_->stats(), scale_.value());
}

void GlRenderer::save_next_shot(unsigned framebuffer, glm::ivec2 size) {
    std::string error;
    if (write_png(shot_next_, size.x, size.y, RenderTarget::read_framebuffer(framebuffer, size), error))
        engine::log_info("Screenshot saved to " + shot_next_.string());
    else
        engine::log_error("Screenshot failed: " + error);
    shot_next_.clear();
}

void GlRenderer::check_errors() {
    for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
        if (gl_errors_ == 0) engine::log_error("OpenGL error " + std::to_string(e) + " while drawing a frame");
        ++gl_errors_;
    }
}

const SceneStats& GlRenderer::scene_stats() const {
    static const SceneStats none;
    return scene_ ? scene_->stats() : none;
}

bool GlRenderer::kept_frame() const { return target_.framebuffer() != 0 || single_buffer_frame(); }

bool GlRenderer::single_buffer_frame() const { return !window_.double_buffered() && shown_size_.x > 0; }

std::vector<uint8_t> GlRenderer::read_pixels(glm::ivec2& size) const {
    if (single_buffer_frame()) {
        size = shown_size_;
        return RenderTarget::read_framebuffer(0, size);
    }
    size = target_.size();
    return target_.read_pixels();
}

glm::u8vec4 GlRenderer::pixel(int x, int y) const {
    glm::ivec2 size;
    const std::vector<uint8_t> rgba = read_pixels(size);
    if (x < 0 || y < 0 || x >= size.x || y >= size.y) return glm::u8vec4(0);
    const size_t k = (static_cast<size_t>(y) * static_cast<size_t>(size.x) + static_cast<size_t>(x)) * 4;
    return {rgba[k], rgba[k + 1], rgba[k + 2], rgba[k + 3]};
}

bool GlRenderer::save_screenshot(const std::filesystem::path& file, std::string& error) const {
    if (!kept_frame()) {
        error = "no frame was kept to save";
        return false;
    }
    glm::ivec2 size;
    const std::vector<uint8_t> rgba = read_pixels(size);
    return write_png(file, size.x, size.y, rgba, error);
}

} // namespace sdl_gl
