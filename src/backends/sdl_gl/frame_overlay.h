#pragma once
#include <glm/glm.hpp>

namespace sdl_gl {

class QuadBatch;
class FontFace;
class Texture;
struct FrameTimes;
struct SceneStats;

/// The F3 panel in the top-left corner: frames per second, where the frame time goes, and what
/// the 3D pass drew, and the render scale it was drawn at.
void draw_frame_overlay(QuadBatch& batch, FontFace& font, const Texture& white, glm::ivec2 screen,
                        const FrameTimes& times, const SceneStats& scene, float render_scale);

} // namespace sdl_gl
