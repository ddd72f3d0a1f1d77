/*
 * Formats the frame's timings and scene counts into three lines of text and draws them over a
 * translucent panel. The text is measured first so the panel fits its width, and both go through
 * the shared batch between one begin and one flush.
 */
#include "backends/sdl_gl/frame_overlay.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "backends/sdl_gl/font_atlas.h"
#include "backends/sdl_gl/frame_times.h"
#include "backends/sdl_gl/quad_batch.h"
#include "backends/sdl_gl/scene_renderer.h"
#include "backends/sdl_gl/text_layout.h"

namespace sdl_gl {

void draw_frame_overlay(QuadBatch& batch, FontFace& font, const Texture& white, glm::ivec2 screen,
                        const FrameTimes& times, const SceneStats& scene, float render_scale) {
    // Readable on a phone-sized window and on a large monitor alike.
    const int pixels = std::clamp(screen.y / 40, 12, 28);
    char text[320];
    // Before any frame has been timed this shows 0 instead of dividing by zero.
    const double fps = times.frame > 0.0 ? 1.0 / times.frame : 0.0;
    std::snprintf(
        text, sizeof text,
        "%.0f fps  %.2f ms  3D at %.0f%%\nupdate %.2f  physics %.2f  render %.2f ms\n%d objects  %d draws  %zu tris",
        fps, times.frame * 1e3, render_scale * 100.0f, times.update * 1e3, times.physics * 1e3, times.render * 1e3,
        scene.objects, scene.draw_calls, scene.triangles);
    // One extra text height leaves half of it as a margin on each side, matching the text's x
    // offset below.
    const float width = measure_text(font, text, pixels) + static_cast<float>(pixels);
    // Room for three lines plus spacing: a 720-pixel-high window gives 18-pixel text and a panel
    // 75.6 high.
    const float height = static_cast<float>(pixels) * 4.2f;
    batch.begin(screen);
    batch.quad({8.0f, 8.0f, width, height}, {0, 1, 1, 0}, {0.0f, 0.0f, 0.0f, 0.6f}, white, false);
    draw_text(batch, font, text, {8.0f + static_cast<float>(pixels) * 0.5f, 8.0f, width, height}, pixels,
              {1.0f, 1.0f, 0.85f, 1.0f}, engine::TextAlignment::left);
    batch.flush();
}

} // namespace sdl_gl
