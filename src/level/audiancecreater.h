#pragma once
#include <tuple>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/list.h"
#include "engine/core/ref.h"
#include "engine/reflect/type_info.h"

namespace level {

/// A roadside crowd that appears when the player arrives.
class audiancecreater : public engine::Component {
  public:
    /// The crowd, inactive until the player arrives.
    engine::List<engine::Ref<engine::GameObject>> people;

    /// A "Player" entry shows every member of the crowd, in list order.
    void on_trigger_enter(engine::GameObject& other) override;

    /// Scene fields.
    static constexpr auto fields() { return std::tuple{engine::field("people", &audiancecreater::people)}; }
};

} // namespace level
