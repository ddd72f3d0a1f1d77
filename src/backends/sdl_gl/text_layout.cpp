#include "backends/sdl_gl/text_layout.h"

#include <cmath>
#include <vector>

#include "backends/sdl_gl/font_atlas.h"
#include "backends/sdl_gl/quad_batch.h"

namespace sdl_gl {

namespace {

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
    for (uint32_t cp : line)
        w += atlas.glyph(cp).advance;
    return w;
}

} // namespace

float measure_text(FontFace& font, std::string_view text, int pixel_height) {
    const GlyphAtlas& atlas = font.atlas(pixel_height);
    float widest = 0.0f;
    for (const auto& line : split_lines(text))
        widest = std::max(widest, line_width(atlas, line));
    return widest;
}

void draw_text(QuadBatch& batch, FontFace& font, std::string_view text, const glm::vec4& rect,
               int pixel_height, const glm::vec4& color, engine::TextAlignment alignment) {
    if (text.empty() || pixel_height <= 0) return;
    const GlyphAtlas& atlas = font.atlas(pixel_height);
    const auto lines = split_lines(text);
    const float block = atlas.line_height() * static_cast<float>(lines.size());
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
            if (g.size.x > 0.0f && g.size.y > 0.0f)
                batch.quad({std::round(pen + g.offset.x), baseline + g.offset.y, g.size.x, g.size.y}, g.uv,
                           color, atlas.texture(), true);
            pen += g.advance;
        }
        baseline += std::round(atlas.line_height());
    }
}

} // namespace sdl_gl
