#include "ads/startup_scene_loader.h"

#include "engine/core/world.h"

namespace ads {

void StartupSceneLoader::start() {
    // The launch runs at normal speed, as the splash would set it.
    world().time().set_time_scale(1.0);
    invoke("LoadNext", seconds);
}

void StartupSceneLoader::LoadNext() { world().scenes().load(scene); }

} // namespace ads
