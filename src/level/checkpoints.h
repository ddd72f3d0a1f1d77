#pragma once
#include <tuple>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/reflect/type_info.h"

namespace level {

/// One checkpoint of a route: taken when the player drives into it.
class checkpoints : public engine::Component {
  public:
    /// Played when the checkpoint is taken.
    engine::Ref<engine::AudioSource> coinsound;

    /// A "Player" entry plays the coin, offers the next checkpoint and removes this one.
    void on_trigger_enter(engine::GameObject& other) override;

    /// Scene fields.
    static constexpr auto fields() { return std::tuple{engine::field("coinsound", &checkpoints::coinsound)}; }
};

} // namespace level
