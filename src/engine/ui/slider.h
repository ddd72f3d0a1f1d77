#pragma once
#include <functional>
#include <tuple>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/list.h"
#include "engine/core/ref.h"
#include "engine/reflect/type_info.h"
#include "engine/ui/click_binding.h"
#include "engine/ui/rect_transform.h"

namespace engine {

/// A horizontal value picker (volume, sensitivity). Dragging across its rectangle sets the value;
/// the fill and handle follow it.
class Slider : public Component {
  public:
    /// Current value, kept within min_value..max_value.
    float value = 0.0f;
    /// Value at the left end.
    float min_value = 0.0f;
    /// Value at the right end.
    float max_value = 1.0f;
    /// False ignores pointers.
    bool interactable = true;
    /// Stretched from the left edge to the value, when set.
    Ref<RectTransform> fill_rect;
    /// Moved to the value, when set.
    Ref<RectTransform> handle_rect;
    /// What a change of value calls, in order.
    List<ClickBinding> on_value_changed;

    /// Sets the value (clamped); a change moves the fill and handle and runs the bindings and listeners.
    void set_value(float new_value);
    /// Sets the value (clamped) and moves the visuals without telling anyone (restoring a setting).
    void set_value_without_notify(float new_value);
    /// Where the value sits between min and max, 0 to 1.
    float normalized_value() const;
    /// Sets the value from a 0..1 position along the slider.
    void set_normalized_value(float position);
    /// Adds a callback made in code; it receives the new value.
    void add_listener(std::function<void(float)> listener) { listeners_.push_back(std::move(listener)); }

    /// Scene fields.
    static constexpr auto fields() {
        return std::tuple{field("value", &Slider::value),
                          field("min_value", &Slider::min_value),
                          field("max_value", &Slider::max_value),
                          field("interactable", &Slider::interactable),
                          field("fill_rect", &Slider::fill_rect),
                          field("handle_rect", &Slider::handle_rect),
                          field("on_value_changed", &Slider::on_value_changed)};
    }

    /// Brings a scene value into range and the visuals in line with it.
    void awake() override;

  private:
    /// `v` brought within min_value..max_value.
    float clamped(float v) const;
    /// Moves the fill's right edge and the handle to the value.
    void update_visuals();
    /// Callbacks added in code, run after the bindings.
    std::vector<std::function<void(float)>> listeners_;
};

} // namespace engine
