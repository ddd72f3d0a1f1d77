#pragma once
#include <tuple>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/reflect/type_info.h"

namespace level {

/// Holds a stand's crowd members; it only notes in the device log that the player came by.
class audiancescript : public engine::Component {
  public:
    /// Crowd members of the stand; nothing moves them yet.
    engine::Ref<engine::GameObject> p1, p2, p3;

    /// A "Player" entry writes a diagnostic line.
    void on_trigger_enter(engine::GameObject& other) override;

    /// Scene fields.
    static constexpr auto fields() {
        return std::tuple{engine::field("p1", &audiancescript::p1), engine::field("p2", &audiancescript::p2),
                          engine::field("p3", &audiancescript::p3)};
    }
};

} // namespace level
