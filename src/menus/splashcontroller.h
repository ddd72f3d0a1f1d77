#pragma once
#include <array>
#include <tuple>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/reflect/type_info.h"
#include "progress/scene_names.h"

namespace menus {

/// The start-up screen: logo, a black interlude and the loading panel, the first ads, then the
/// menu music and the main menu ten seconds after launch. Its object is kept alive so level
/// selection can still reach the music through `instance`.
class splashcontroller : public engine::Component {
  public:
    /// The logo, visible from launch.
    engine::Ref<engine::GameObject> Logo;
    /// Full-screen black panel between the logo and the loading panel.
    engine::Ref<engine::GameObject> Blackpanel;
    /// Loading panel of the last seven seconds.
    engine::Ref<engine::GameObject> Loadingpanel;
    /// The splash controller that started last; empty once it is destroyed.
    static inline engine::Ref<splashcontroller> instance;
    /// The menu music, started once just before the main menu loads.
    engine::Ref<engine::AudioSource> Music;

    /// Becomes the shared instance and starts the sequence at normal speed.
    void start() override;
    /// The splash sequence: 2 s logo, 1 s black panel, 3 s loading panel until the interstitial,
    /// 4 s more until the music and "MainMenu".
    engine::Routine waitnewscene();

    /// Scene fields.
    static constexpr auto fields() {
        return std::tuple{engine::field("Logo", &splashcontroller::Logo),
                          engine::field("Blackpanel", &splashcontroller::Blackpanel),
                          engine::field("Loadingpanel", &splashcontroller::Loadingpanel),
                          engine::field("instance", &splashcontroller::instance),
                          engine::field("Music", &splashcontroller::Music)};
    }
    /// The routine by name.
    static constexpr auto methods() {
        return std::tuple{engine::method("waitnewscene", &splashcontroller::waitnewscene)};
    }
    /// The main menu, at the end of the sequence.
    static constexpr auto scene_loads() { return std::array{progress::scenes::main_menu}; }
};

} // namespace menus
