/*
 * Runs the services' share of each frame on the backends a world was given, and defines the World
 * constructor and accessors that lead to them. Input and physics pass straight to their owners,
 * while saving is spread over render(), end_frame(), pause_changed() and shutdown().
 */
#include "engine/runtime/world_services.h"

#include <algorithm>

#include "engine/runtime/status_notice.h"

namespace engine {

// Members initialise in declaration order, so backends is filled before prefs and application are
// built on what it points to; both of those pointers must be non-null.
WorldServices::WorldServices(World& world, Services services)
    : backends(std::move(services)), prefs(*backends.prefs), application(world, *backends.app), scenes(world),
      world_(world) {}

void WorldServices::process_input() { ui.process(world_, input); }

void WorldServices::step_physics(double dt, std::vector<ContactEvent>& contacts) {
    backends.physics->step(world_, dt, contacts);
}

void WorldServices::render() {
    // A new scene's first frame can take long (its meshes and textures go up); what its start
    // wrote is saved before that.
    if (scenes.take_fresh_scene()) prefs.flush_pending();
    backends.renderer->render(world_);
}

void WorldServices::end_frame(bool paused) {
    // Scene changes wait while the game is paused; input, the flush and the notice go on.
    if (!paused) scenes.process();
    input.end_frame();
    prefs.flush_if_due(real_now());
    if (prefs.take_unread_notice()) StatusNotice::show(world_, unsaved_progress_notice);
}

void WorldServices::pause_changed(bool paused) {
    if (paused) prefs.flush();
}

void WorldServices::shutdown() { prefs.flush(); }

double WorldServices::real_now() const {
    if (backends.real_clock) return backends.real_clock();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - launch_).count();
}

// The lambda moves services out, so it can serve only one call.
World::World(Services services)
    : World([&](World& world) { return std::make_unique<WorldServices>(world, std::move(services)); }, 0) {}

// The cast is unchecked: it holds for a world whose services_ came from the constructor above.
WorldServices& World::services() { return static_cast<WorldServices&>(*services_); }

const WorldServices& World::services() const { return static_cast<const WorldServices&>(*services_); }

AssetRegistry& World::assets() { return services().assets; }
SceneManager& World::scenes() { return services().scenes; }
Prefs& World::prefs() { return services().prefs; }
Application& World::application() { return services().application; }
Input& World::input() { return services().input; }
UiSystem& World::ui() { return services().ui; }
AudioOut& World::audio() { return *services().backends.audio; }
Renderer& World::renderer() { return *services().backends.renderer; }
PhysicsWorld& World::physics() { return *services().backends.physics; }

float World::listener_volume() const { return services().listener_volume; }

void World::set_listener_volume(float volume) {
    // Clamped before it is stored, so listener_volume() reports what the device was given: 1.5
    // becomes 1.0.
    services().listener_volume = std::clamp(volume, 0.0f, 1.0f);
    services().backends.audio->set_listener_volume(services().listener_volume);
}

} // namespace engine
