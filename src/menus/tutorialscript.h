#pragma once
#include <tuple>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/list.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/reflect/type_info.h"

namespace menus {

/// The one-time tutorial overlay of the mission scenes: it freezes the level while a hint points
/// at a control and lets it go when the hinted control is pressed.
class tutorialscript : public engine::Component {
  public:
    /// The hints in step order; steps 0 to 3 are used.
    engine::List<engine::Ref<engine::GameObject>> allbutton;
    /// The final hint, hidden when the overlay closes.
    engine::Ref<engine::GameObject> lasthand;
    /// The current step, 0 to 3.
    int counter = 0;

    /// Shows the first hint 3 s after the overlay appears.
    void start() override;
    /// The keyboard's key for the hinted control (the throttle for "GAS") counts as pressing the
    /// hint, as a finger on it does.
    void update() override;
    /// The hinted control was pressed: the level runs again and the step moves on.
    void buttonpressed();
    /// Closes the overlay and lets the level run.
    void closetut();
    /// Waits 3 s, then shows the current hint and freezes the level.
    engine::Routine Delayfirsthand();
    /// Waits 4 s, then shows the current hint and freezes the level.
    engine::Routine Delaynextmove();

    /// Scene fields.
    static constexpr auto fields() {
        return std::tuple{engine::field("allbutton", &tutorialscript::allbutton),
                          engine::field("lasthand", &tutorialscript::lasthand),
                          engine::field("counter", &tutorialscript::counter)};
    }
    /// What buttons may call, and the routines by name.
    static constexpr auto methods() {
        return std::tuple{engine::method("buttonpressed", &tutorialscript::buttonpressed),
                          engine::method("closetut", &tutorialscript::closetut),
                          engine::method("Delayfirsthand", &tutorialscript::Delayfirsthand),
                          engine::method("Delaynextmove", &tutorialscript::Delaynextmove)};
    }

  private:
    /// Shows the hint of the current step and freezes the level.
    void show_hint();
};

} // namespace menus
