#pragma once
#include <tuple>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/reflect/type_info.h"

namespace engine {

/// A button's way to show or hide a panel that no game component owns (a help page, an info
/// card): bind the opening button to `open` and the closing one to `close`.
class PanelSwitch : public Component {
  public:
    /// The panel shown and hidden.
    Ref<GameObject> panel;

    /// Shows the panel.
    void open();
    /// Hides the panel.
    void close();

    /// Scene fields.
    static constexpr auto fields() { return std::tuple{field("panel", &PanelSwitch::panel)}; }
    /// What buttons may call.
    static constexpr auto methods() {
        return std::tuple{method("open", &PanelSwitch::open), method("close", &PanelSwitch::close)};
    }
};

} // namespace engine
