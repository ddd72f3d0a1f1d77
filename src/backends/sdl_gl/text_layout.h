#pragma once
#include <string_view>

#include <glm/glm.hpp>

#include "engine/ui/text.h"

namespace sdl_gl {

class FontFace;
class QuadBatch;

/// The widest line of `text` at that pixel height, in pixels.
float measure_text(FontFace& font, std::string_view text, int pixel_height);
/// The largest pixel height, up to `pixel_height`, at which `text` fits a box of that size in
/// pixels (width and the lines' height). Smaller heights come from a fixed ladder of sizes, so
/// texts shrunk by different amounts share the few glyph atlases baked for them.
int fitted_pixel_height(FontFace& font, std::string_view text, glm::vec2 box, int pixel_height);
/// Draws `text` inside `rect` (x, y top-left, width, height in pixels): lines broken at '\n',
/// placed across by `alignment`, the block centred vertically. Glyphs land on whole pixels.
void draw_text(QuadBatch& batch, FontFace& font, std::string_view text, const glm::vec4& rect, int pixel_height,
               const glm::vec4& color, engine::TextAlignment alignment);

} // namespace sdl_gl
