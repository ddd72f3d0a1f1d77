#pragma once
#include <tuple>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/list.h"
#include "engine/core/ref.h"
#include "engine/reflect/type_info.h"
#include "presentation/view_cycle.h"

namespace presentation {

/// The camera button's view switcher that turns the cameras on and off and leaves their
/// objects running, so a chase camera keeps up while another view is shown.
class camerascript : public engine::Component {
  public:
    /// The view objects, each with a camera; only the first three are used.
    engine::List<engine::Ref<engine::GameObject>> Allcameras;

    /// Shows the current view's camera.
    void start() override;
    /// Nothing per frame.
    void update() override {}
    /// Switches to the next of the three views.
    void camerabtn();
    /// The view shown now, 0 to 2.
    int view_index() const { return i; }

    /// Scene fields, and the view index, which scripts may read but scene data never sets.
    static constexpr auto fields() {
        return std::tuple{engine::field("Allcameras", &camerascript::Allcameras),
                          engine::read_only("i", &camerascript::i)};
    }
    /// What buttons may call.
    static constexpr auto methods() { return std::tuple{engine::method("camerabtn", &camerascript::camerabtn)}; }

  private:
    /// The view shown now.
    int i = 0;
};

} // namespace presentation
