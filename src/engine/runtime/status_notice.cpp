/*
 * Puts a timed message panel on screen and takes it away again. show() clears an earlier notice,
 * creates an object with a canvas and has build() hang a panel and a label under it. update() then
 * follows elapsed real time, fading both through the handles build() stored and finally destroying
 * the object.
 */
#include "engine/runtime/status_notice.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/scene/asset_registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"

namespace engine {

namespace {
/// Over every scene's canvas, under the ad overlay: a full-screen ad still covers everything.
constexpr int notice_sort_order = 29000;
constexpr const char* notice_object = "StatusNotice";
const glm::vec4 panel_color{0.08f, 0.09f, 0.11f, 0.82f};
const glm::vec4 text_color{1.0f, 0.97f, 0.9f, 1.0f};
} // namespace

StatusNotice& StatusNotice::show(World& world, std::string_view message) {
    // The earlier notice is found by name alone; one already being destroyed is left to finish.
    if (GameObject* old = world.find(notice_object); old && !old->is_destroying()) world.destroy(*old);
    GameObject& object = world.create_object(notice_object);
    world.dont_destroy_on_load(object);
    object.add_component<Canvas>().sort_order = notice_sort_order;
    StatusNotice& notice = object.add_component<StatusNotice>();
    notice.build(message);
    return notice;
}

void StatusNotice::build(std::string_view message) {
    message_ = std::string(message);
    GameObject& panel = world().create_object("Panel", &game_object());
    auto& rect = panel.add_component<RectTransform>();
    // Bottom centre, clear of the corners where the HUD, the controls and the banners sit.
    rect.anchor_min = rect.anchor_max = {0.5f, 0.0f};
    rect.pivot = {0.5f, 0.0f};
    rect.anchored_position = {0.0f, 24.0f};
    rect.size_delta = {560.0f, 60.0f};
    auto& image = panel.add_component<Image>();
    image.sprite = Ref<Sprite>(world().assets().find<Sprite>("UiPanel"));
    image.color = image.sprite ? glm::vec4{1.0f, 1.0f, 1.0f, 1.0f} : panel_color;
    // It only tells: a press on it belongs to whatever lies below.
    image.raycast_target = false;
    GameObject& label = world().create_object("Text", &panel);
    auto& label_rect = label.add_component<RectTransform>();
    label_rect.anchor_min = {0.0f, 0.0f};
    label_rect.anchor_max = {1.0f, 1.0f};
    // The label stretches with the panel, less 32 units of width: 560 leaves 528 for the text.
    label_rect.size_delta = {-32.0f, 0.0f};
    auto& text = label.add_component<Text>();
    text.text = message_;
    text.font_size = 26;
    text.color = text_color;
    text.alignment = TextAlignment::center;
    panel_ = Ref<Image>(image);
    text_ = Ref<Text>(text);
}

void StatusNotice::update() {
    elapsed_ += world().time().unscaled_delta_time();
    // Before 5 s the quotient is negative and clamps to 0; at 5.3 s it is 0.3 / 0.6 = 0.5, and at
    // 5.6 s it reaches 1.
    const double fade = std::clamp((elapsed_ - shown_seconds) / fade_seconds, 0.0, 1.0);
    const float alpha = static_cast<float>(1.0 - fade);
    // Scales the alpha build() chose, so a panel without a sprite fades from 0.82 instead of
    // jumping to opaque; halfway it has 0.41.
    if (Image* image = panel_.get()) image->color.a = alpha * (image->sprite ? 1.0f : panel_color.a);
    if (Text* text = text_.get()) text->color.a = alpha;
    if (fade >= 1.0) world().destroy(game_object());
}

} // namespace engine
