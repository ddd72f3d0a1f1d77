#pragma once
#include <string>
#include <tuple>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/list.h"
#include "engine/core/ref.h"
#include "engine/reflect/type_info.h"

namespace menus {

/// On one mode's level panel: every frame, opens the level buttons up to the mode's highest
/// unlocked level (lock image hidden, button interactable).
class levellocker : public engine::Component {
  public:
    /// The panel's level buttons in level order; each carries a Button, and its first child is
    /// its lock image.
    engine::List<engine::Ref<engine::GameObject>> All_levelbtns;
    /// The progress key holding the mode's highest unlocked level ("ModeOnelevelOpen" ...).
    std::string playerprename;

    /// Opens buttons 0 to the stored counter.
    void update() override;

    /// Scene fields.
    static constexpr auto fields() {
        return std::tuple{engine::field("All_levelbtns", &levellocker::All_levelbtns),
                          engine::field("playerprename", &levellocker::playerprename)};
    }
};

} // namespace menus
