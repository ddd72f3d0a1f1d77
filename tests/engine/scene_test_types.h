#pragma once
// Small component types for the scene loader's tests and benchmark: between them their fields
// cover every kind of value a scene file can set.
#include <string>
#include <tuple>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/list.h"
#include "engine/core/ref.h"
#include "engine/reflect/registry.h"
#include "engine/reflect/type_info.h"
#include "engine/render/light.h"
#include "engine/render/material.h"

namespace scene_test {

/// Plain values, and a count of every callback any Gauge receives (a scene that is only read
/// must cause none).
class Gauge : public engine::Component {
  public:
    int number = 0;
    float ratio = 0.0f;
    bool flag = false;
    std::string label;
    glm::vec3 offset{0.0f};

    /// Callbacks received by all gauges since the last reset.
    static inline int callbacks = 0;

    void awake() override { ++callbacks; }
    void on_enable() override { ++callbacks; }
    void on_disable() override { ++callbacks; }
    void on_destroy() override { ++callbacks; }

    /// Scene fields.
    static constexpr auto fields() {
        return std::tuple{engine::field("number", &Gauge::number), engine::field("ratio", &Gauge::ratio),
                          engine::field("flag", &Gauge::flag), engine::field("label", &Gauge::label),
                          engine::field("offset", &Gauge::offset)};
    }
};

/// References of every kind, lists, an asset and a class-wide flag.
class Wiring : public engine::Component {
  public:
    engine::Ref<engine::GameObject> forward;
    engine::Ref<engine::GameObject> backward;
    engine::Ref<Gauge> gauge;
    engine::List<int> times;
    engine::List<engine::Ref<engine::GameObject>> stops;
    engine::Ref<engine::Material> paint;

    /// Class-wide, like the game's outcome flags.
    static inline bool shared_flag = false;

    /// Scene fields.
    static constexpr auto fields() {
        return std::tuple{engine::field("forward", &Wiring::forward),
                          engine::field("backward", &Wiring::backward),
                          engine::field("gauge", &Wiring::gauge),
                          engine::field("times", &Wiring::times),
                          engine::field("stops", &Wiring::stops),
                          engine::field("paint", &Wiring::paint),
                          engine::field("shared_flag", &Wiring::shared_flag)};
    }
};

/// Makes the test types (and the engine's Light, which render settings name) known.
inline void register_types(engine::Registry& registry) {
    registry.add<Gauge>("Gauge");
    registry.add<Wiring>("Wiring");
    registry.add<engine::Light>("Light");
}

/// Clears what earlier tests left in the class-wide values.
inline void reset_statics() {
    Gauge::callbacks = 0;
    Wiring::shared_flag = false;
}

} // namespace scene_test
