#pragma once
#include <tuple>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/list.h"
#include "engine/core/ref.h"
#include "engine/reflect/type_info.h"

namespace level {

/// The checkpoint sequencer of a route: offers its checkpoints one at a time, in list order.
class CheckpointsScript : public engine::Component {
  public:
    /// The route's checkpoints, each inactive until offered.
    engine::List<engine::Ref<engine::GameObject>> allcheckpoints;
    /// Index of the checkpoint offered now.
    int counter = 0;
    /// The sequencer checkpoints report to; reads as empty once its object is gone.
    static inline engine::Ref<CheckpointsScript> instance;

    /// Becomes the shared instance unless a live sequencer already is.
    void awake() override;
    /// Offers the checkpoint at counter.
    void start() override;
    /// Offers the next checkpoint; after the last one the sequencer removes itself.
    void activenewcheck();

    /// Scene fields.
    static constexpr auto fields() {
        return std::tuple{engine::field("allcheckpoints", &CheckpointsScript::allcheckpoints),
                          engine::field("counter", &CheckpointsScript::counter),
                          engine::field("instance", &CheckpointsScript::instance)};
    }
    /// What buttons and delayed calls may call.
    static constexpr auto methods() {
        return std::tuple{engine::method("activenewcheck", &CheckpointsScript::activenewcheck)};
    }
};

} // namespace level
