/*
 * Keeps a slider's value in range, moves its fill and handle to match, and tells bindings and
 * listeners about changes. A pointer position arrives as a 0..1 share, becomes a value, and is
 * clamped before the visuals move and the callbacks run.
 */
#include "engine/ui/slider.h"

#include <algorithm>

#include "engine/core/guard.h"

namespace engine {

float Slider::clamped(float v) const {
    // std::clamp needs low <= high, so the bounds are sorted; a reversed slider (min 10, max 0)
    // still works.
    const float low = std::min(min_value, max_value);
    const float high = std::max(min_value, max_value);
    return std::clamp(v, low, high);
}

void Slider::set_value(float new_value) {
    const float previous = value;
    set_value_without_notify(new_value);
    // Compared after clamping, so dragging on past an end notifies nobody.
    if (value == previous) return;
    // Iterates over a copy, so a binding may edit the list while it runs.
    const std::vector<ClickBinding> bindings = on_value_changed.items();
    for (const ClickBinding& binding : bindings)
        guarded(this, "on_value_changed (" + binding.describe() + ")", [&] { binding.invoke(); });
    const auto listeners = listeners_;
    // Each listener gets this same value, even if an earlier one sets the slider again.
    const float now = value;
    for (const auto& listener : listeners) guarded(this, "on_value_changed listener", [&] { listener(now); });
}

void Slider::set_value_without_notify(float new_value) {
    value = clamped(new_value);
    update_visuals();
}

float Slider::normalized_value() const {
    const float span = max_value - min_value;
    if (span == 0.0f) return 0.0f;
    return std::clamp((value - min_value) / span, 0.0f, 1.0f);
}

void Slider::set_normalized_value(float position) {
    set_value(min_value + std::clamp(position, 0.0f, 1.0f) * (max_value - min_value));
}

void Slider::awake() { set_value_without_notify(value); }

void Slider::update_visuals() {
    const float n = normalized_value();
    if (RectTransform* fill = fill_rect.get()) {
        fill->anchor_min.x = 0.0f;
        fill->anchor_max.x = n;
    }
    if (RectTransform* handle = handle_rect.get()) {
        handle->anchor_min.x = n;
        handle->anchor_max.x = n;
    }
}

} // namespace engine
