#pragma once
#include <tuple>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/list.h"
#include "engine/core/ref.h"
#include "engine/reflect/type_info.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "menus/gun_selection.h"

namespace menus {

/// The shop's card for the vehicle on show: its name, three bars (top speed, acceleration, grip)
/// rated from its handling data, and whether it is the one the player drives, owned or for sale;
/// a chip per vehicle marks the one driven and the one on show. Follows the shop every frame.
class VehicleStats : public engine::Component {
  public:
    /// The shop whose vehicle on show this card describes.
    engine::Ref<Gun_Selection> shop;
    /// Each vehicle's rating, 0 to 1, in shop order: top speed, acceleration and grip.
    engine::List<float> top_speed, acceleration, grip;
    /// Each vehicle's top speed in km/h, for the figure beside its bar.
    engine::List<int> top_speed_kmh;
    /// The name of the vehicle on show.
    engine::Ref<engine::Text> name;
    /// The bars, filled to the ratings.
    engine::Ref<engine::Image> top_speed_bar, acceleration_bar, grip_bar;
    /// The top speed figure ("108 km/h").
    engine::Ref<engine::Text> top_speed_value;
    /// One of these shows: the vehicle on show is the one driven, owned, or for sale.
    engine::Ref<engine::GameObject> selected_badge, owned_badge, for_sale_badge;
    /// Per vehicle, in shop order: the mark of the one driven, and of the one on show.
    engine::List<engine::Ref<engine::GameObject>> driving_marks, shown_marks;

    /// Shows the vehicle on show.
    void update() override;
    /// The "next" button's second call: remembers the choice for the next screen to confirm.
    void confirm();

    /// Scene fields.
    static constexpr auto fields() {
        using C = VehicleStats;
        using engine::field;
        return std::tuple{field("shop", &C::shop),
                          field("top_speed", &C::top_speed),
                          field("acceleration", &C::acceleration),
                          field("grip", &C::grip),
                          field("top_speed_kmh", &C::top_speed_kmh),
                          field("name", &C::name),
                          field("top_speed_bar", &C::top_speed_bar),
                          field("acceleration_bar", &C::acceleration_bar),
                          field("grip_bar", &C::grip_bar),
                          field("top_speed_value", &C::top_speed_value),
                          field("selected_badge", &C::selected_badge),
                          field("owned_badge", &C::owned_badge),
                          field("for_sale_badge", &C::for_sale_badge),
                          field("driving_marks", &C::driving_marks),
                          field("shown_marks", &C::shown_marks)};
    }
    /// What buttons may call.
    static constexpr auto methods() { return std::tuple{engine::method("confirm", &VehicleStats::confirm)}; }
};

} // namespace menus
