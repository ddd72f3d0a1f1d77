#pragma once
#include <filesystem>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "backends/sdl_gl/texture.h"

namespace sdl_gl {

/// Where one glyph sits in its atlas and how it advances the pen.
struct Glyph {
    /// Offset of the glyph's top-left from the pen on the baseline, in pixels (y down).
    glm::vec2 offset{0.0f};
    /// Size of the glyph's box in pixels.
    glm::vec2 size{0.0f};
    /// Atlas coordinates of the box's top-left and bottom-right.
    glm::vec4 uv{0.0f};
    /// How far the pen moves after it.
    float advance = 0.0f;
};

/// The glyphs of one face baked at one pixel height into a single-channel texture. Text is
/// drawn from the atlas of its exact on-screen size, one texel a pixel, so it stays sharp at
/// any window size.
class GlyphAtlas {
  public:
    /// Bakes Latin-1 (U+0020 to U+00FF) of the font at `pixel_height`.
    GlyphAtlas(const unsigned char* font_data, int pixel_height);

    /// The glyph of a code point; unknown ones map to '?'.
    const Glyph& glyph(uint32_t code_point) const;
    /// The coverage texture.
    const Texture& texture() const { return *texture_; }
    /// Baseline to the top of the tallest glyph, in pixels.
    float ascent() const { return ascent_; }
    /// Distance between two baselines, in pixels.
    float line_height() const { return line_height_; }
    /// The pixel height it was baked at.
    int pixel_height() const { return pixel_height_; }

  private:
    /// First code point baked.
    static constexpr uint32_t first = 32;
    /// Code points baked.
    static constexpr int count = 224;
    /// The baked glyphs, from `first` on.
    std::vector<Glyph> glyphs_;
    /// The atlas.
    std::unique_ptr<Texture> texture_;
    /// Font metrics at this size.
    float ascent_ = 0.0f, line_height_ = 0.0f;
    /// Its size.
    int pixel_height_ = 0;
};

/// A TrueType file and the atlases baked from it, the most recently used few kept.
class FontFace {
  public:
    /// Reads the file; throws std::runtime_error when it is missing or not a font.
    explicit FontFace(const std::filesystem::path& file);
    /// The atlas for that on-screen pixel height (clamped to 4..160).
    const GlyphAtlas& atlas(int pixel_height);

  private:
    /// Atlases kept at once; a window resize bakes new sizes and drops the oldest. Room for a
    /// menu's own sizes and the shrunk ones of its longer labels.
    static constexpr size_t max_atlases = 24;
    /// The file's bytes, which stb_truetype reads in place.
    std::vector<unsigned char> data_;
    /// Baked atlases, most recently used first.
    std::list<std::unique_ptr<GlyphAtlas>> atlases_;
};

/// Splits UTF-8 into code points (malformed bytes become '?').
std::vector<uint32_t> decode_utf8(std::string_view text);

} // namespace sdl_gl
