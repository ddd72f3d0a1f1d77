#pragma once
#include <functional>
#include <memory>

#include "engine/app/app_backend.h"
#include "engine/app/prefs_backend.h"
#include "engine/audio/audio_out.h"
#include "engine/physics/physics_world.h"
#include "engine/render/renderer.h"

namespace engine {

/// The backends a world runs on; app/ picks real or null ones.
struct Services {
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<PhysicsWorld> physics;
    std::unique_ptr<AudioOut> audio;
    std::unique_ptr<AppBackend> app;
    std::unique_ptr<PrefsBackend> prefs;
    /// Real time for the store's once-a-second flush; steady clock when empty.
    std::function<double()> real_clock;
};

} // namespace engine
