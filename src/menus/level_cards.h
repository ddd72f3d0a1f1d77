#pragma once
#include <tuple>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/list.h"
#include "engine/core/ref.h"
#include "engine/reflect/type_info.h"
#include "engine/ui/text.h"

namespace menus {

/// On one mode's level panel, beside its levellocker: every frame, marks each level button with
/// its state and the best time the player drove it (a star and the time when done, "PLAY" when
/// open, nothing but the lock when locked).
class LevelCards : public engine::Component {
  public:
    /// The panel's mission mode, 1 to 4.
    int mode = 1;
    /// Each level button's line under its number, in level order.
    engine::List<engine::Ref<engine::Text>> best_times;
    /// Each level button's done mark, in level order.
    engine::List<engine::Ref<engine::GameObject>> done_marks;

    /// Shows every level's state from the store.
    void update() override;

    /// Scene fields.
    static constexpr auto fields() {
        using C = LevelCards;
        return std::tuple{engine::field("mode", &C::mode), engine::field("best_times", &C::best_times),
                          engine::field("done_marks", &C::done_marks)};
    }
};

} // namespace menus
