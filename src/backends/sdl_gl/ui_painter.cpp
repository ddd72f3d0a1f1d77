#include "backends/sdl_gl/ui_painter.h"

#include <algorithm>
#include <cmath>

#include "backends/sdl_gl/font_atlas.h"
#include "backends/sdl_gl/pointer_state.h"
#include "backends/sdl_gl/quad_batch.h"
#include "backends/sdl_gl/text_layout.h"
#include "backends/sdl_gl/texture.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"

namespace sdl_gl {

namespace {

/// A held button darkens; a greyed-out one fades.
constexpr glm::vec4 pressed_tint{0.72f, 0.72f, 0.72f, 1.0f};
constexpr glm::vec4 disabled_tint{0.62f, 0.62f, 0.62f, 0.55f};

bool inside(const glm::vec4& r, glm::vec2 p) {
    return p.x >= r.x && p.x < r.x + r.z && p.y >= r.y && p.y < r.y + r.w;
}

} // namespace

UiPainter::UiPainter(QuadBatch& batch, TextureCache& textures, FontFace* font)
    : batch_(batch), textures_(textures), font_(font) {}

void UiPainter::paint(engine::World& world, glm::ivec2 screen, const PointerState* pointers) {
    batch_.begin(screen);
    for (engine::GameObject* object : world.ui().draw_order(world))
        paint_object(world, *object, pointers);
    batch_.flush();
}

glm::vec4 UiPainter::button_tint(engine::World& world, const engine::Button& button,
                                 const PointerState* pointers) const {
    if (!button.interactable) return disabled_tint;
    if (pointers) {
        const glm::vec4 rect = world.ui().screen_rect_of(button.game_object());
        for (const PointerState::Held& h : pointers->held)
            // Pressed while the pointer that went down on it is still over it: releasing now clicks.
            if (inside(rect, h.down_at) && inside(rect, h.now_at) &&
                world.ui().button_at(world, h.down_at) == &button)
                return pressed_tint;
    }
    return glm::vec4(1.0f);
}

void UiPainter::paint_object(engine::World& world, engine::GameObject& object, const PointerState* pointers) {
    const glm::vec4 rect = world.ui().screen_rect_of(object);
    if (const auto* image = object.get_component<engine::Image>(); image && image->is_live()) {
        glm::vec4 color = image->color;
        if (const auto* button = object.get_component<engine::Button>(); button && button->is_live())
            color *= button_tint(world, *button, pointers);
        const Texture* texture = &textures_.white();
        glm::vec4 uv{0.0f, 1.0f, 1.0f, 0.0f};
        if (const engine::Sprite* sprite = image->sprite.get(); sprite && !sprite->texture.empty()) {
            texture = &textures_.get(sprite->texture, false);
            const glm::vec2 size(texture->size());
            const engine::Rect& r = sprite->rect;
            if (r.width > 0 && r.height > 0 && size.x > 0 && size.y > 0)
                uv = {r.x / size.x, 1.0f - r.y / size.y, (r.x + r.width) / size.x,
                      1.0f - (r.y + r.height) / size.y};
        }
        const float fill = std::clamp(image->fill_amount, 0.0f, 1.0f);
        glm::vec4 drawn = rect;
        drawn.z *= fill;
        uv.z = uv.x + (uv.z - uv.x) * fill;
        batch_.quad(drawn, uv, color, *texture, false);
    }
    if (const auto* text = object.get_component<engine::Text>(); text && text->is_live() && font_) {
        const float scale = world.ui().canvas_scale(object);
        const int pixels = static_cast<int>(std::lround(static_cast<float>(text->font_size) * scale));
        draw_text(batch_, *font_, text->text, rect, pixels, text->color, text->alignment);
    }
}

} // namespace sdl_gl
