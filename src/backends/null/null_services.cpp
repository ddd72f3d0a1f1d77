/*
 * Builds one set of null backends and hands their ownership to the returned Services, while the
 * optional out structure gets plain pointers to the same objects.
 */
#include "backends/null/null_services.h"

#include "backends/null/memory_prefs_backend.h"
#include "backends/null/null_app_backend.h"
#include "backends/null/null_audio_out.h"
#include "backends/null/null_physics.h"
#include "backends/null/null_renderer.h"

namespace engine {

Services make_null_services(NullBackends* out) {
    auto renderer = std::make_unique<NullRenderer>();
    auto physics = std::make_unique<NullPhysics>();
    auto audio = std::make_unique<NullAudioOut>();
    auto app = std::make_unique<NullAppBackend>();
    auto prefs = std::make_unique<MemoryPrefsBackend>();
    // This must come before the moves below, which leave the local pointers null; the objects
    // themselves stay put, so the addresses remain good.
    if (out) *out = NullBackends{renderer.get(), physics.get(), audio.get(), app.get(), prefs.get()};
    Services services;
    services.renderer = std::move(renderer);
    services.physics = std::move(physics);
    services.audio = std::move(audio);
    services.app = std::move(app);
    services.prefs = std::move(prefs);
    return services;
}

} // namespace engine
