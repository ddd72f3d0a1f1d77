#include "backends/sdl_gl/ui_painter.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "backends/sdl_gl/font_atlas.h"
#include "backends/sdl_gl/pointer_state.h"
#include "backends/sdl_gl/quad_batch.h"
#include "backends/sdl_gl/text_layout.h"
#include "backends/sdl_gl/texture.h"
#include "backends/sdl_gl/ui_atlas.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace sdl_gl {

namespace {

/// A held button darkens and sinks by this many canvas units; a greyed-out one loses its colour
/// and half its opacity.
constexpr glm::vec4 pressed_tint{0.75f, 0.75f, 0.75f, 1.0f};
// In canvas units; button_look multiplies it by the canvas scale, so at a scale of 1.5 the button
// sinks 3 screen pixels.
constexpr float pressed_drop = 2.0f;
constexpr glm::vec4 disabled_tint{1.0f, 1.0f, 1.0f, 0.5f};

// The right and bottom edges are outside, so two rectangles that share an edge never both contain
// a point.
bool inside(const glm::vec4& r, glm::vec2 p) {
    return p.x >= r.x && p.x < r.x + r.z && p.y >= r.y && p.y < r.y + r.w;
}

/// Two slice borders scaled down together when they would overlap across `length`.
glm::vec2 fit_borders(float low, float high, float length) {
    const float sum = low + high;
    // The second test keeps a zero sum away from the division below. For borders 30 and 10 across
    // a length of 20, the factor is 0.5 and the result 15 and 5, which meet exactly.
    if (sum <= length || sum <= 0.0f) return {low, high};
    return glm::vec2(low, high) * (length / sum);
}

} // namespace

// The batch and texture cache are held by reference and must outlive the painter. A null font is
// stopped in paint_object, since paint_text dereferences it unchecked.
UiPainter::UiPainter(QuadBatch& batch, TextureCache& textures, FontFace* font)
    : batch_(batch), textures_(textures), font_(font) {}

void UiPainter::paint(engine::World& world, glm::ivec2 screen, const PointerState* pointers) {
    // Looks depend on this frame's pointers and are keyed by button address, so keeping them would
    // leave released buttons looking pressed.
    looks_.clear();
    batch_.begin(screen);
    for (engine::GameObject* object : world.ui().draw_order(world))
        paint_object(world, *object, look_of(world, *object, pointers));
    // The setting persists in the batch, so a greyed-out button painted last would otherwise pass
    // its grey on to later users.
    batch_.set_desaturation(0.0f);
    batch_.flush();
}

UiPainter::Look UiPainter::button_look(engine::World& world, const engine::Button& button,
                                       const PointerState* pointers) const {
    if (!button.interactable) return {disabled_tint, 1.0f, 0.0f};
    if (pointers) {
        // This is the layout rectangle without the drop, so sinking the picture cannot move it out
        // from under the pointer.
        const glm::vec4 rect = world.ui().screen_rect_of(button.game_object());
        for (const PointerState::Held& h : pointers->held)
            // Pressed while the pointer that went down on it is still over it: releasing now clicks.
            if (inside(rect, h.down_at) && inside(rect, h.now_at) &&
                world.ui().button_at(world, h.down_at) == &button)
                return {pressed_tint, 0.0f, pressed_drop * world.ui().canvas_scale(button.game_object())};
    }
    return {};
}

const UiPainter::Look& UiPainter::look_of(engine::World& world, const engine::GameObject& object,
                                          const PointerState* pointers) {
    static const Look normal{};
    // The search stops at the first live button, so looks of nested buttons don't combine; a
    // button that isn't live is passed over.
    for (const engine::GameObject* o = &object; o; o = o->parent()) {
        const auto* button = o->get_component<engine::Button>();
        if (!button || !button->is_live()) continue;
        auto it = looks_.find(button);
        // Computed once per button, then shared by its whole subtree. The returned reference
        // survives later insertions, because an unordered_map never moves its elements.
        if (it == looks_.end()) it = looks_.emplace(button, button_look(world, *button, pointers)).first;
        return it->second;
    }
    return normal;
}

void UiPainter::paint_object(engine::World& world, engine::GameObject& object, const Look& look) {
    glm::vec4 rect = world.ui().screen_rect_of(object);
    rect.y += look.drop;
    const float scale = world.ui().canvas_scale(object);
    batch_.set_desaturation(look.desaturation);
    if (const auto* image = object.get_component<engine::Image>(); image && image->is_live())
        paint_image(*image, rect, scale, look);
    if (const auto* text = object.get_component<engine::Text>(); text && text->is_live() && font_)
        paint_text(*text, rect, scale, look);
}

void UiPainter::paint_image(const engine::Image& image, glm::vec4 rect, float canvas_scale, const Look& look) {
    const glm::vec4 color = image.color * look.tint;
    const engine::Sprite* sprite = image.sprite.get();
    const UiAtlas& atlas = textures_.ui_atlas();
    // The sprite's part of the texture in texture pixels, top-left origin: a picture packed
    // in the atlas (or its white patch) draws in one batch with the rest of the screen.
    const Texture* texture = &atlas.texture();
    glm::vec4 part = atlas.white();
    const bool pictured = sprite && !sprite->texture.empty();
    if (pictured) {
        const glm::vec4* packed = atlas.find(sprite->texture);
        // A whole picture may be held at the size it is drawn; a part or a nine-slice names
        // texels of the file's own size.
        const bool whole = !(sprite->rect.width > 0 && sprite->rect.height > 0) && !sprite->sliced();
        if (!packed)
            texture = &textures_.get(sprite->texture, false,
                                     whole ? glm::ivec2(glm::ceil(glm::vec2(rect.z, rect.w))) : glm::ivec2(0));
        part = packed ? *packed : glm::vec4(0.0f, 0.0f, glm::vec2(texture->size()));
        if (sprite->rect.width > 0 && sprite->rect.height > 0)
            part = {part.x + sprite->rect.x, part.y + sprite->rect.y, sprite->rect.width, sprite->rect.height};
    }
    const glm::vec2 size(texture->size());
    rect.z *= std::clamp(image.fill_amount, 0.0f, 1.0f);

    if (!pictured || !sprite->sliced()) {
        // Filling from the left crops the picture rather than squeezing it.
        const float crop = std::clamp(image.fill_amount, 0.0f, 1.0f);
        const glm::vec4 uv{part.x / size.x, 1.0f - part.y / size.y, (part.x + part.z * crop) / size.x,
                           1.0f - (part.y + part.w) / size.y};
        batch_.quad(rect, uv, color, *texture, false);
        return;
    }
    // Nine slices: texture cuts and screen cuts along each axis, left to right and top to bottom.
    const glm::vec4 b = glm::min(sprite->border, glm::vec4(part.z, part.w, part.z, part.w)); // l, b, r, t
    const float units = canvas_scale / std::max(sprite->pixels_per_unit, 1e-3f);
    const glm::vec2 across = fit_borders(b.x * units, b.z * units, rect.z);
    const glm::vec2 down = fit_borders(b.w * units, b.y * units, rect.w);
    const std::array<float, 4> tex_x{part.x, part.x + b.x, part.x + part.z - b.z, part.x + part.z};
    const std::array<float, 4> tex_y{part.y, part.y + b.w, part.y + part.w - b.y, part.y + part.w};
    const std::array<float, 4> scr_x{rect.x, rect.x + across.x, rect.x + rect.z - across.y, rect.x + rect.z};
    const std::array<float, 4> scr_y{rect.y, rect.y + down.x, rect.y + rect.w - down.y, rect.y + rect.w};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            batch_.quad({scr_x[col], scr_y[row], scr_x[col + 1] - scr_x[col], scr_y[row + 1] - scr_y[row]},
                        {tex_x[col] / size.x, 1.0f - tex_y[row] / size.y, tex_x[col + 1] / size.x,
                         1.0f - tex_y[row + 1] / size.y},
                        color, *texture, false);
}

void UiPainter::paint_text(const engine::Text& text, const glm::vec4& rect, float canvas_scale, const Look& look) {
    int pixels = static_cast<int>(std::lround(static_cast<float>(text.font_size) * canvas_scale));
    // Fitting comes before the shadow so that shadow and text share one size.
    if (text.shrink_to_fit) pixels = fitted_pixel_height(*font_, text.text, {rect.z, rect.w}, pixels);
    if (text.shadow_color.a > 0.0f) {
        // Soft: five faint copies around the offset blur the shadow's edge.
        const glm::vec2 at = glm::vec2(text.shadow_offset.x, -text.shadow_offset.y) * canvas_scale;
        // Grows with the text but stays at least one pixel: 48-pixel text spreads its copies by 2.
        const float spread = std::max(1.0f, std::round(static_cast<float>(pixels) / 24.0f));
        glm::vec4 shade = text.shadow_color * look.tint;
        // The copies largely overlap and build up, so each is drawn fainter.
        shade.a *= 0.35f;
        for (const glm::vec2 tap :
             {glm::vec2(0, 0), glm::vec2(-1, 0), glm::vec2(1, 0), glm::vec2(0, -1), glm::vec2(0, 1)})
            draw_text(batch_, *font_, text.text, rect + glm::vec4(at + tap * spread, 0.0f, 0.0f), pixels, shade,
                      text.alignment);
    }
    draw_text(batch_, *font_, text.text, rect, pixels, text.color * look.tint, text.alignment);
}

} // namespace sdl_gl
