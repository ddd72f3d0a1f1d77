#pragma once
#include <tuple>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/reflect/type_info.h"

namespace menus {

/// Blinks the indicator of a loading panel, half a second on and half a second off.
class indicatorscript : public engine::Component {
  public:
    /// The blinking element; not this component's own object, which must stay active to blink it.
    engine::Ref<engine::GameObject> indicator;

    /// Game time runs again (a loading panel may open over a paused level) and the blink starts.
    void start() override;
    /// One blink: 0.5 s, indicator on, 0.5 s, indicator off, then a fresh blink.
    engine::Routine waitnewscene();

    /// Scene fields.
    static constexpr auto fields() { return std::tuple{engine::field("indicator", &indicatorscript::indicator)}; }
    /// The routine by name.
    static constexpr auto methods() {
        return std::tuple{engine::method("waitnewscene", &indicatorscript::waitnewscene)};
    }
};

} // namespace menus
