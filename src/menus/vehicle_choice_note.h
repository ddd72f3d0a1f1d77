#pragma once
#include <string>
#include <tuple>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/reflect/type_info.h"
#include "engine/ui/text.h"

namespace menus {

/// On the screen the shop's "next" opens: confirms the vehicle just chosen ("ROLL-CAGE BUGGY
/// SELECTED") for a few seconds. Shows nothing when the screen is reached any other way.
class VehicleChoiceNote : public engine::Component {
  public:
    /// The note, hidden at first.
    engine::Ref<engine::GameObject> note;
    /// Its text.
    engine::Ref<engine::Text> text;
    /// How long it stays, in seconds of game time.
    float seconds = 2.5f;

    /// The name of the vehicle the shop confirmed last, until a screen has shown it; empty when
    /// there is none. Lives for the whole run, since the shop's scene is gone by then.
    static inline std::string chosen;

    /// Shows the note for the vehicle just chosen, if any.
    void start() override;
    /// Hides the note after its time.
    engine::Routine fade();

    /// Scene fields.
    static constexpr auto fields() {
        using C = VehicleChoiceNote;
        return std::tuple{engine::field("note", &C::note), engine::field("text", &C::text),
                          engine::field("seconds", &C::seconds)};
    }
};

} // namespace menus
