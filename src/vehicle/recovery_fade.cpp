#include "vehicle/recovery_fade.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace vehicle {

namespace {
/// Under every canvas a scene draws (they start at 0), over the 3D picture.
constexpr int fade_sort_order = -100;
constexpr const char* fade_object = "RecoveryFade";
} // namespace

RecoveryFade& RecoveryFade::play(engine::World& world, float out_seconds, float in_seconds) {
    RecoveryFade* fade = nullptr;
    if (engine::GameObject* old = world.find(fade_object); old && !old->is_destroying())
        fade = old->get_component<RecoveryFade>();
    float from = 0.0f;
    if (fade) {
        from = fade->alpha();
    } else {
        engine::GameObject& object = world.create_object(fade_object);
        object.add_component<engine::Canvas>().sort_order = fade_sort_order;
        fade = &object.add_component<RecoveryFade>();
        fade->build();
    }
    fade->out_seconds_ = std::max(out_seconds, 0.0f);
    fade->in_seconds_ = std::max(in_seconds, 1e-3f);
    // Already part way to black: carry on from there rather than flash back to the picture.
    fade->elapsed_ = fade->out_seconds_ * from;
    if (engine::Image* image = fade->image_.get()) image->color.a = fade->alpha();
    return *fade;
}

void RecoveryFade::build() {
    engine::GameObject& cover = world().create_object("Cover", &game_object());
    auto& rect = cover.add_component<engine::RectTransform>();
    rect.anchor_min = {0.0f, 0.0f};
    rect.anchor_max = {1.0f, 1.0f};
    rect.size_delta = {0.0f, 0.0f};
    auto& image = cover.add_component<engine::Image>();
    image.color = {0.0f, 0.0f, 0.0f, 0.0f};
    // It only darkens: the HUD's buttons above it take the presses.
    image.raycast_target = false;
    image_ = engine::Ref<engine::Image>(image);
}

float RecoveryFade::alpha() const {
    if (elapsed_ < out_seconds_) return elapsed_ / out_seconds_;
    return std::clamp(1.0f - (elapsed_ - out_seconds_) / in_seconds_, 0.0f, 1.0f);
}

void RecoveryFade::update() {
    elapsed_ += static_cast<float>(world().time().delta_time());
    if (engine::Image* image = image_.get()) image->color.a = alpha();
    if (elapsed_ >= out_seconds_ + in_seconds_) world().destroy(game_object());
}

} // namespace vehicle
