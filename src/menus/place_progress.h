#pragma once
#include <tuple>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/reflect/type_info.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace menus {

/// On a place's card of an episode screen: how many of the mode's levels the player has done,
/// as "3 of 10" and as a bar.
class PlaceProgress : public engine::Component {
  public:
    /// The card's mission mode, 1 to 4.
    int mode = 1;
    /// The mode's number of levels.
    int levels = 10;
    /// The "3 of 10" line.
    engine::Ref<engine::Text> count;
    /// The bar, filled to the share done.
    engine::Ref<engine::Image> bar;

    /// Shows the count from the store.
    void start() override;

    /// Scene fields.
    static constexpr auto fields() {
        using C = PlaceProgress;
        return std::tuple{engine::field("mode", &C::mode), engine::field("levels", &C::levels),
                          engine::field("count", &C::count), engine::field("bar", &C::bar)};
    }
};

} // namespace menus
