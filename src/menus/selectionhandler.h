#pragma once
#include <tuple>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/list.h"
#include "engine/core/ref.h"
#include "engine/reflect/type_info.h"

namespace menus {

/// A left/right carousel of three panels on a menu screen, one shown at a time; a button greys out
/// once the player pushes past its end.
class selectionhandler : public engine::Component {
  public:
    /// The panels; positions 0 to 2 are shown.
    engine::List<engine::Ref<engine::GameObject>> allpannels;
    /// The left button; carries a Button.
    engine::Ref<engine::GameObject> leftbtn;
    /// The right button; carries a Button.
    engine::Ref<engine::GameObject> rightbtn;
    /// Click of both buttons.
    engine::Ref<engine::AudioSource> btnclick;
    /// Position of the panel shown, 0 to 2.
    int counter = 0;

    /// Shows the panel at the start position.
    void start() override;
    /// One panel to the right; past the end it greys out the right button.
    void rightbtnmethod();
    /// One panel to the left; past the start it greys out the left button.
    void leftbtnmethod();

    /// Scene fields.
    static constexpr auto fields() {
        using C = selectionhandler;
        return std::tuple{engine::field("allpannels", &C::allpannels), engine::field("leftbtn", &C::leftbtn),
                          engine::field("rightbtn", &C::rightbtn), engine::field("btnclick", &C::btnclick),
                          engine::field("counter", &C::counter)};
    }
    /// What buttons may call.
    static constexpr auto methods() {
        return std::tuple{engine::method("rightbtnmethod", &selectionhandler::rightbtnmethod),
                          engine::method("leftbtnmethod", &selectionhandler::leftbtnmethod)};
    }

  private:
    /// Makes the Button on `holder` pressable or greyed out.
    static void set_interactable(const engine::Ref<engine::GameObject>& holder, bool interactable);
};

} // namespace menus
