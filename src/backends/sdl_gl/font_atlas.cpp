/*
 * Turns a TrueType file into textures of glyphs and text into the code points that pick them.
 * FontFace keeps the font bytes for its whole life and hands out one GlyphAtlas for each pixel
 * height, baking it on first request and dropping the least recently used when too many pile up.
 * Baking packs the glyphs into a square bitmap, then records each one's box, texture coordinates
 * and advance. decode_utf8 supplies code points in the form GlyphAtlas::glyph accepts.
 */
#include "backends/sdl_gl/font_atlas.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <stb_truetype.h>

namespace sdl_gl {

GlyphAtlas::GlyphAtlas(const unsigned char* font_data, int pixel_height) : pixel_height_(pixel_height) {
    stbtt_fontinfo info;
    if (!stbtt_InitFont(&info, font_data, stbtt_GetFontOffsetForIndex(font_data, 0)))
        throw std::runtime_error("the font file is not a TrueType font");
    const float scale = stbtt_ScaleForPixelHeight(&info, static_cast<float>(pixel_height));
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    ascent_ = static_cast<float>(ascent) * scale;
    // The font's descent is negative below the baseline, so subtracting it adds to the height.
    line_height_ = static_cast<float>(ascent - descent + gap) * scale;

    // Big enough for every glyph at this size with a pixel of padding each.
    int side = 128;
    // Estimates the area as two thirds of a padded square per glyph: at height 20 that is 224 * 22
    // * 22 * 2 / 3 = 72277 texels, so side grows from 128 to 512.
    const int need = count * (pixel_height + 2) * (pixel_height + 2) * 2 / 3;
    while (side * side < need) side *= 2;
    std::vector<unsigned char> pixels;
    std::vector<stbtt_packedchar> packed(count);
    for (;; side *= 2) {
        // Each attempt starts from a blank bitmap, since a failed one may have drawn some glyphs
        // already.
        pixels.assign(static_cast<size_t>(side) * static_cast<size_t>(side), 0);
        stbtt_pack_context pack;
        if (!stbtt_PackBegin(&pack, pixels.data(), side, side, 0, 1, nullptr))
            throw std::runtime_error("cannot start packing glyphs");
        const int ok = stbtt_PackFontRange(&pack, font_data, 0, static_cast<float>(pixel_height),
                                           static_cast<int>(first), count, packed.data());
        stbtt_PackEnd(&pack);
        // The estimate can fall short, so a failed packing retries at twice the side; 4096 is the
        // last size tried.
        if (ok || side >= 4096) break;
    }
    glyphs_.resize(count);
    const float inv = 1.0f / static_cast<float>(side);
    for (int k = 0; k < count; ++k) {
        const stbtt_packedchar& p = packed[static_cast<size_t>(k)];
        Glyph& g = glyphs_[static_cast<size_t>(k)];
        g.offset = {p.xoff, p.yoff};
        g.size = {p.xoff2 - p.xoff, p.yoff2 - p.yoff};
        g.uv = {static_cast<float>(p.x0) * inv, static_cast<float>(p.y0) * inv, static_cast<float>(p.x1) * inv,
                static_cast<float>(p.y1) * inv};
        g.advance = p.xadvance;
    }
    texture_ = std::make_unique<Texture>(side, side, 1, pixels.data(), false);
}

const Glyph& GlyphAtlas::glyph(uint32_t code_point) const {
    // Keeps the index below within 0 to 223; '?' itself is 63, so index 31.
    if (code_point < first || code_point >= first + static_cast<uint32_t>(count)) code_point = '?';
    return glyphs_[code_point - first];
}

FontFace::FontFace(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read the font '" + file.string() + "'");
    data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    // The emptiness test comes first because the font calls read the header bytes straight away.
    if (data_.empty() || !stbtt_InitFont(&info, data_.data(), stbtt_GetFontOffsetForIndex(data_.data(), 0)))
        throw std::runtime_error("'" + file.string() + "' is not a TrueType font");
}

const GlyphAtlas& FontFace::atlas(int pixel_height) {
    // Clamped before the search, so requests for 160 and 200 share one atlas.
    pixel_height = std::clamp(pixel_height, 4, 160);
    for (auto it = atlases_.begin(); it != atlases_.end(); ++it)
        if ((*it)->pixel_height() == pixel_height) {
            // Relinks the node at the front without moving the atlas, so references to it stay
            // good.
            atlases_.splice(atlases_.begin(), atlases_, it);
            return *atlases_.front();
        }
    atlases_.push_front(std::make_unique<GlyphAtlas>(data_.data(), pixel_height));
    // The new atlas is at the front, so the one dropped is another, and references to that one end
    // here.
    if (atlases_.size() > max_atlases) atlases_.pop_back();
    return *atlases_.front();
}

std::vector<uint32_t> decode_utf8(std::string_view text) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the number of continuation bytes; -1 marks a byte that
        // cannot start a sequence.
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xe ? 2 : (c >> 3) == 0x1e ? 3 : -1;
        if (extra < 0 || (extra > 0 && i + static_cast<size_t>(extra) >= text.size())) {
            out.push_back('?');
            ++i;
            continue;
        }
        // Keeps the lead byte's payload bits: for C3 A9, C3 & 1F = 3, then 3 << 6 | 29 gives E9.
        uint32_t cp = extra == 0 ? c : c & (0x3f >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((next & 0xc0) != 0x80) ok = false;
            cp = (cp << 6) | (next & 0x3f);
        }
        out.push_back(ok ? cp : '?');
        // After a bad sequence only the lead byte is skipped, so C3 41 yields '?' and then 'A'.
        i += ok ? static_cast<size_t>(extra) + 1 : 1;
    }
    return out;
}

} // namespace sdl_gl
