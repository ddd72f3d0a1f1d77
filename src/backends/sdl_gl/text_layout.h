#pragma once
#include <string_view>

#include <glm/glm.hpp>

#include "engine/ui/text.h"

namespace sdl_gl {

class FontFace;
class QuadBatch;

/// The widest line of `text` at that pixel height, in pixels.
float measure_text(FontFace& font, std::string_view text, int pixel_height);
/// Draws `text` inside `rect` (x, y top-left, width, height in pixels): lines broken at '\n',
/// placed across by `alignment`, the block centred vertically. Glyphs land on whole pixels.
void draw_text(QuadBatch& batch, FontFace& font, std::string_view text, const glm::vec4& rect,
               int pixel_height, const glm::vec4& color, engine::TextAlignment alignment);

} // namespace sdl_gl
