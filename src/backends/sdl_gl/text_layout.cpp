/*
 * Breaks UTF-8 text into lines, measures them by glyph advances and places them as textured quads.
 * Measuring and drawing share split_lines and line_width, so the width fitted_pixel_height tests
 * is the one draw_text aligns by at the same height. draw_text neither shrinks nor clips: a caller
 * who wants fitted text asks for the height first and passes it in.
 */
#include "backends/sdl_gl/text_layout.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "backends/sdl_gl/font_atlas.h"
#include "backends/sdl_gl/quad_batch.h"

namespace sdl_gl {

namespace {

// Starts with one line, so empty text counts as one empty line, and a trailing '\n' adds another.
// '\r' is dropped, so "a\r\nb" gives just "a" and "b".
std::vector<std::vector<uint32_t>> split_lines(std::string_view text) {
    std::vector<std::vector<uint32_t>> lines(1);
    for (uint32_t cp : decode_utf8(text)) {
        if (cp == '\n')
            lines.emplace_back();
        else if (cp != '\r')
            lines.back().push_back(cp);
    }
    return lines;
}

float line_width(const GlyphAtlas& atlas, const std::vector<uint32_t>& line) {
    float w = 0.0f;
    for (uint32_t cp : line) w += atlas.glyph(cp).advance;
    return w;
}

/// The size a shrunk text is drawn at: the highest rung at or below `pixels` on a ladder that
/// climbs from 4 pixels in steps of about 10%.
int ladder_below(float pixels) {
    int rung = 4;
    // next stays unrounded; rounding it each time would stick at 4, as 4.4 rounds back. The rungs
    // run 4, 5, 6, 7, 8, 9, 10, 11, 13, so 12 gives 11. Anything under 4 still gives 4.
    for (float next = 4.0f; std::round(next) <= pixels; next *= 1.1f)
        rung = std::max(rung, static_cast<int>(std::round(next)));
    return rung;
}

// The width must fit exactly, while the height may run over by one pixel.
bool fits(FontFace& font, std::string_view text, glm::vec2 box, int pixel_height, size_t lines) {
    const GlyphAtlas& atlas = font.atlas(pixel_height);
    return measure_text(font, text, pixel_height) <= box.x &&
           atlas.line_height() * static_cast<float>(lines) <= box.y + 1.0f;
}

} // namespace

float measure_text(FontFace& font, std::string_view text, int pixel_height) {
    const GlyphAtlas& atlas = font.atlas(pixel_height);
    float widest = 0.0f;
    for (const auto& line : split_lines(text)) widest = std::max(widest, line_width(atlas, line));
    return widest;
}

// Heights of 4 or less and boxes without area come back unchanged. Otherwise shrinking stops at 4,
// even if the text still does not fit there.
int fitted_pixel_height(FontFace& font, std::string_view text, glm::vec2 box, int pixel_height) {
    const size_t lines = split_lines(text).size();
    if (pixel_height <= 4 || box.x <= 0.0f || box.y <= 0.0f || fits(font, text, box, pixel_height, lines))
        return pixel_height;
    // Glyph widths scale with the height, so one measure gives a close first guess; the steps
    // below it absorb the rounding of advances at small sizes.
    const GlyphAtlas& atlas = font.atlas(pixel_height);
    const float width = std::max(measure_text(font, text, pixel_height), 1.0f);
    const float block = atlas.line_height() * static_cast<float>(lines);
    // At 40 pixels, text 200 wide in a box 100 wide and tall enough gives 20.
    const float guess = static_cast<float>(pixel_height) * std::min(box.x / width, box.y / block);
    // The full height has already failed, so the search starts below it. Passing size - 1 makes
    // each further step drop at least one rung, so the loop ends.
    int size = ladder_below(std::min(guess, static_cast<float>(pixel_height - 1)));
    while (size > 4 && !fits(font, text, box, size, lines)) size = ladder_below(static_cast<float>(size - 1));
    return size;
}

void draw_text(QuadBatch& batch, FontFace& font, std::string_view text, const glm::vec4& rect, int pixel_height,
               const glm::vec4& color, engine::TextAlignment alignment) {
    if (text.empty() || pixel_height <= 0) return;
    const GlyphAtlas& atlas = font.atlas(pixel_height);
    const auto lines = split_lines(text);
    const float block = atlas.line_height() * static_cast<float>(lines.size());
    // Half the spare height goes above the block. A block taller than the rect makes this negative
    // and sticks out equally at top and bottom.
    float baseline = std::round(rect.y + (rect.w - block) * 0.5f + atlas.ascent());
    for (const auto& line : lines) {
        const float width = line_width(atlas, line);
        float pen = rect.x;
        if (alignment == engine::TextAlignment::center)
            pen = rect.x + (rect.z - width) * 0.5f;
        else if (alignment == engine::TextAlignment::right)
            pen = rect.x + rect.z - width;
        pen = std::round(pen);
        for (uint32_t cp : line) {
            const Glyph& g = atlas.glyph(cp);
            // Glyphs without area, such as a usual space, draw nothing but still move the pen.
            if (g.size.x > 0.0f && g.size.y > 0.0f)
                batch.quad({std::round(pen + g.offset.x), baseline + g.offset.y, g.size.x, g.size.y}, g.uv, color,
                           atlas.texture(), true);
            // The pen keeps its fraction and only the quad is rounded, so rounding errors do not
            // pile up along the line.
            pen += g.advance;
        }
        // A whole step keeps every later baseline on a whole pixel.
        baseline += std::round(atlas.line_height());
    }
}

} // namespace sdl_gl
