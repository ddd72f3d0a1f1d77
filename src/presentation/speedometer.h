#pragma once
#include <tuple>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/list.h"
#include "engine/core/ref.h"
#include "engine/reflect/type_info.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace presentation {

/// The HUD's speedometer: the speed of the vehicle the player drives, in whole km/h, and a bar
/// filled to its share of the dial's full scale.
class Speedometer : public engine::Component {
  public:
    /// The scene's vehicles; the first one live is the one driven.
    engine::List<engine::Ref<engine::GameObject>> cars;
    /// The figure.
    engine::Ref<engine::Text> reading;
    /// The bar under it.
    engine::Ref<engine::Image> bar;
    /// The speed that fills the bar, km/h.
    float full_scale_kmh = 120.0f;

    /// Reads the speed after the frame's physics and updates.
    void late_update() override;

    /// Scene fields.
    static constexpr auto fields() {
        using C = Speedometer;
        return std::tuple{engine::field("cars", &C::cars), engine::field("reading", &C::reading),
                          engine::field("bar", &C::bar), engine::field("full_scale_kmh", &C::full_scale_kmh)};
    }
};

} // namespace presentation
