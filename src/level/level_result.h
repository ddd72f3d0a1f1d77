#pragma once
#include <tuple>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/reflect/type_info.h"
#include "engine/ui/text.h"
#include "progress/level_records.h"

namespace level {

/// The complete panel's result line: how long the drive took, the level's best time and, when the
/// drive set it, the "NEW BEST" badge. The mission controller hands it the result on completion.
class LevelResult : public engine::Component {
  public:
    /// This drive's time.
    engine::Ref<engine::Text> taken;
    /// The level's best time after this drive.
    engine::Ref<engine::Text> best;
    /// Shown only when this drive set the best time.
    engine::Ref<engine::GameObject> new_best;

    /// Shows `result` on the panel.
    void show(const progress::LevelTime& result);

    /// Scene fields.
    static constexpr auto fields() {
        using C = LevelResult;
        return std::tuple{engine::field("taken", &C::taken), engine::field("best", &C::best),
                          engine::field("new_best", &C::new_best)};
    }
};

} // namespace level
