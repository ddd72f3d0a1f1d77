#include "engine/ui/button.h"

#include "engine/core/guard.h"

namespace engine {

void Button::click() {
    // A handler may change this list (or destroy the button); work on a copy of each.
    const std::vector<ClickBinding> bindings = on_click.items();
    for (const ClickBinding& binding : bindings)
        guarded(this, "on_click (" + binding.describe() + ")", [&] { binding.invoke(); });
    const auto listeners = listeners_;
    for (const auto& listener : listeners) guarded(this, "on_click listener", [&] { listener(); });
}

} // namespace engine
