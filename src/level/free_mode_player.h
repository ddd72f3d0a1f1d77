#pragma once
#include <tuple>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/reflect/type_info.h"
#include "level/free_mode.h"

namespace level {

/// On each free-drive vehicle: a checkpoint driven through adds ten seconds to the clock and
/// hides until another checkpoint is taken, so the same one cannot pay twice in a row.
class FreeModePlayer : public engine::Component {
  public:
    /// The scene's controller, whose clock the checkpoints feed.
    engine::Ref<FreeMode> game;
    /// The checkpoint passed last; before the first pass, the object the scene names.
    engine::Ref<engine::GameObject> old;

    /// A "Checkpoint" entry: the last one shows again, this one pays and hides.
    void on_trigger_enter(engine::GameObject& other) override;

    /// Scene fields.
    static constexpr auto fields() {
        return std::tuple{engine::field("game", &FreeModePlayer::game), engine::field("old", &FreeModePlayer::old)};
    }
};

} // namespace level
