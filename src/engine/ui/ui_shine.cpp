#include "engine/ui/ui_shine.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void UiShine::on_enable() {
    if (!band_) {
        GameObject& band = world().create_object("Shine", &game_object());
        auto& rect = band.add_component<RectTransform>();
        auto& image = band.add_component<Image>();
        // The band only decorates: a press on it belongs to the button below.
        image.raycast_target = false;
        // A brighter core in the middle half softens the band's edges without a texture.
        GameObject& core = world().create_object("Core", &band);
        auto& core_rect = core.add_component<RectTransform>();
        core_rect.anchor_min = {0.25f, 0.0f};
        core_rect.anchor_max = {0.75f, 1.0f};
        core_rect.size_delta = {0.0f, 0.0f};
        auto& core_image = core.add_component<Image>();
        core_image.raycast_target = false;
        band_ = Ref<GameObject>(band);
        band_rect_ = Ref<RectTransform>(rect);
        band_image_ = Ref<Image>(image);
        core_image_ = Ref<Image>(core_image);
    }
    elapsed_ = 0.0;
    place();
}

void UiShine::update() {
    elapsed_ += world().time().unscaled_delta_time();
    place();
}

void UiShine::on_disable() {
    if (GameObject* band = band_.get(); band && !band->is_destroying()) band->set_active(false);
}

void UiShine::place() {
    GameObject* band = band_.get();
    RectTransform* rect = band_rect_.get();
    Image* image = band_image_.get();
    if (!band || !rect || !image) return;
    image->color = color;
    if (Image* core = core_image_.get()) core->color = color;
    const double width = std::clamp(static_cast<double>(band_width), 0.0, 1.0);
    const double sweep = sweep_seconds;
    const double cycle = sweep + std::max(0.0, static_cast<double>(pause_seconds));
    if (!(sweep > 0.0) || width <= 0.0) {
        band->set_active(false);
        return;
    }
    const double t = std::fmod(elapsed_, cycle);
    // The band's left edge travels from one band width before the rectangle to its right edge,
    // so it slides in and out; the part outside is cut off by narrowing the band.
    const double left = -width + (t / sweep) * (1.0 + width);
    const double low = std::max(left, 0.0);
    const double high = std::min(left + width, 1.0);
    if (t >= sweep || high <= low) {
        band->set_active(false);
        return;
    }
    rect->anchor_min = {static_cast<float>(low), 0.0f};
    rect->anchor_max = {static_cast<float>(high), 1.0f};
    rect->size_delta = {0.0f, 0.0f};
    rect->anchored_position = {0.0f, 0.0f};
    band->set_active(true);
}

} // namespace engine
