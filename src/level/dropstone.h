#pragma once
#include <tuple>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/reflect/type_info.h"

namespace level {

/// A falling-stone trap: the player driving into its trigger lets the stone go.
class dropstone : public engine::Component {
  public:
    /// The stone; its rigid body is held kinematic by the scene until released.
    engine::Ref<engine::GameObject> stone;

    /// A "Player" entry hands the stone to the physics.
    void on_trigger_enter(engine::GameObject& other) override;

    /// Scene fields.
    static constexpr auto fields() { return std::tuple{engine::field("stone", &dropstone::stone)}; }
};

} // namespace level
