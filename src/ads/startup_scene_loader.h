#pragma once
#include <string>
#include <tuple>

#include "engine/core/component.h"
#include "engine/reflect/type_info.h"
#include "progress/scene_names.h"

namespace ads {

/// Stands in for the splash until it arrives: loads the first playable scene a few seconds after
/// launch, so a launch reaches a level with the ad service already running.
class StartupSceneLoader : public engine::Component {
public:
    /// The scene to go on to.
    std::string scene{progress::scenes::jungle_mode};
    /// Seconds of game time before it loads.
    double seconds = 3.0;

    /// Schedules the load.
    void start() override;
    /// Loads `scene` (a delayed call).
    void LoadNext();

    /// Scene fields.
    static constexpr auto fields() {
        return std::tuple{engine::scene_field("scene", &StartupSceneLoader::scene),
                          engine::field("seconds", &StartupSceneLoader::seconds)};
    }
    /// What the delayed call names.
    static constexpr auto methods() { return std::tuple{engine::method("LoadNext", &StartupSceneLoader::LoadNext)}; }
};

} // namespace ads
