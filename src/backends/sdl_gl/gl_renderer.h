#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "backends/sdl_gl/frame_times.h"
#include "backends/sdl_gl/frames_in_flight.h"
#include "backends/sdl_gl/pointer_state.h"
#include "backends/sdl_gl/render_scale.h"
#include "backends/sdl_gl/render_target.h"
#include "backends/sdl_gl/scene_renderer.h"
#include "engine/render/renderer.h"

namespace sdl_gl {

class SdlWindow;
class TextureCache;
class QuadBatch;
class FontFace;
class UiPainter;

/// The OpenGL renderer behind the engine's Renderer port: the 3D scene, then every live canvas,
/// then the F3 overlay, straight into the window and presented. A frame that may be read back
/// (screenshots, tests) is kept: drawn into an offscreen target first and copied over, unless the
/// window has a single buffer, which holds the frame until the next one anyway. Below a
/// render scale of 1 the scene is drawn into a smaller target of its own and stretched onto the
/// frame under the UI, which keeps the full resolution.
class GlRenderer final : public engine::Renderer {
  public:
    /// Draws into `window`'s context, which must outlive it.
    explicit GlRenderer(SdlWindow& window);
    /// Frees every GPU object while the context is still current.
    ~GlRenderer() override;

    /// Frame step 6: draws and presents one frame.
    void render(engine::World& world) override;

    /// Whether every frame from now on is kept, so that the last one can be read back at any time.
    void set_keep_frames(bool keep) { keep_frames_ = keep; }
    /// Whether the last frame was kept (in the offscreen target, or in a window's single buffer).
    bool kept_frame() const;
    /// The pixels of the last frame if it was kept (else none), RGBA, rows from the top; `size`
    /// receives its size.
    std::vector<uint8_t> read_pixels(glm::ivec2& size) const;
    /// One pixel of the last frame if it was kept (else transparent black), (0, 0) the top-left.
    glm::u8vec4 pixel(int x, int y) const;
    /// Saves the last frame as a PNG; false with `error` set when it cannot or was not kept.
    bool save_screenshot(const std::filesystem::path& file, std::string& error) const;
    /// Saves the next frame as a PNG once drawn, before it is shown, logging where or why not.
    void screenshot_next_frame(const std::filesystem::path& file) { shot_next_ = file; }

    /// Shows or hides the F3 overlay.
    void toggle_overlay() { overlay_ = !overlay_; }
    /// Whether the overlay shows.
    bool overlay_visible() const { return overlay_; }
    /// The loop's figures for the overlay.
    void set_frame_times(const FrameTimes& times) { times_ = times; }
    /// Seconds the last render() took, presenting included.
    double last_render_seconds() const { return last_render_seconds_; }
    /// What the last frame's 3D pass drew.
    const SceneStats& scene_stats() const;
    /// Draw calls the last frame's UI took.
    int ui_draw_calls() const { return ui_draw_calls_; }
    /// The pointers held now (the event pump fills it; held buttons look pressed).
    PointerState& pointers() { return pointers_; }
    /// GL errors seen since the start; each is logged once when first seen.
    int gl_error_count() const { return gl_errors_; }
    /// The 3D render scale: fixed to `scale` (0.5 to 1), or automatic from the frame time.
    RenderScale& render_scale() { return scale_; }
    /// The size the last frame's 3D scene was drawn at.
    glm::ivec2 scene_size() const { return scene_size_; }

  private:
    /// Makes the parts that need the content folder (textures, font) on the first frame.
    void prepare(engine::World& world);
    /// The scene, the UI and the overlay into `framebuffer`, `size` pixels.
    void draw_frame(engine::World& world, unsigned framebuffer, glm::ivec2 size);
    /// Saves the frame just drawn into `framebuffer`, `size` pixels, where screenshot_next_frame
    /// asked.
    void save_next_shot(unsigned framebuffer, glm::ivec2 size);
    /// Whether the last frame was drawn into a window's single buffer, where it stays until the
    /// next one.
    bool single_buffer_frame() const;
    /// Counts and logs GL errors raised during the frame.
    void check_errors();

    /// The window presented to.
    SdlWindow& window_;
    /// Where a kept frame is drawn (unallocated while frames go straight to the window).
    RenderTarget target_;
    /// The scene's own target below a render scale of 1 (unallocated at 1).
    RenderTarget scene_target_;
    /// The 3D render scale.
    RenderScale scale_;
    /// The last frame's scene size.
    glm::ivec2 scene_size_{0};
    /// The last frame's size (none before the first).
    glm::ivec2 shown_size_{0};
    /// Draw calls of the 3D pass between flushes (0: none until the end of the frame).
    int flush_draws_ = 0;
    /// Textures by content file.
    std::unique_ptr<TextureCache> textures_;
    /// The scene the textures were loaded for.
    std::string drawn_scene_;
    /// The 3D pass.
    std::unique_ptr<SceneRenderer> scene_;
    /// Screen quads.
    std::unique_ptr<QuadBatch> batch_;
    /// The UI's face (null when the content has no usable "Default" font).
    std::unique_ptr<FontFace> font_;
    /// Draws canvases.
    std::unique_ptr<UiPainter> painter_;
    /// Held pointers.
    PointerState pointers_;
    /// Figures shown by the overlay.
    FrameTimes times_;
    /// Seconds of the last render.
    double last_render_seconds_ = 0.0;
    /// GL errors seen.
    int gl_errors_ = 0;
    /// The last frame's UI draw calls.
    int ui_draw_calls_ = 0;
    /// Whether the overlay shows.
    bool overlay_ = false;
    /// Whether every frame is kept.
    bool keep_frames_ = false;
    /// Frames drawn into a single buffer that the GPU has not finished: two, as a swap chain
    /// allows.
    FramesInFlight in_flight_{2};
    /// Where to save the next frame (empty: nowhere).
    std::filesystem::path shot_next_;
};

} // namespace sdl_gl
