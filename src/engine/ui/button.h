#pragma once
#include <functional>
#include <tuple>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/list.h"
#include "engine/reflect/type_info.h"
#include "engine/ui/click_binding.h"

namespace engine {

/// A pressable element. A press and release on it (UiSystem) clicks it while it is live and
/// interactable; the click runs the scene's bindings, then the listeners code added.
class Button : public Component {
  public:
    /// False greys it out: pointers land on it but do not click.
    bool interactable = true;
    /// What a click calls, in order.
    List<ClickBinding> on_click;
    /// The screen's way back: Escape (and a phone's back key, which arrives as Escape) clicks the
    /// topmost such button a finger could press now, so it does exactly what the button does.
    bool back_key = false;

    /// Runs every binding and listener, each in its own guard so one broken entry does not stop
    /// the rest. It does not look at interactable: the pointer path decides that.
    void click();
    /// Adds a callback made in code (buttons built at run time).
    void add_listener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    /// Drops the code-made callbacks.
    void remove_all_listeners() { listeners_.clear(); }

    /// Scene fields.
    static constexpr auto fields() {
        return std::tuple{field("interactable", &Button::interactable), field("on_click", &Button::on_click),
                          field("back_key", &Button::back_key)};
    }

  private:
    /// Callbacks added in code, run after the bindings.
    std::vector<std::function<void()>> listeners_;
};

} // namespace engine
