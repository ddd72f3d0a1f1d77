/*
 * Turns the parsed options into what a run stands on: its folders, its backends and a world ready
 * to load scenes. Data flows one way: a folder is resolved first, make_services opens the store
 * inside it, and make_world takes those services over. install_sdks needs a finished world, so it
 * can only follow make_world. No state is kept here between calls.
 */
#include "app/game_setup.h"

#include <cstdlib>
#include <map>

#include "ads/ads_types.h"
#include "backends/adnet/adnet_install.h"
#include "backends/analytics/analytics_install.h"
#include "backends/bullet/bullet_physics.h"
#include "backends/null/null_app_backend.h"
#include "backends/null/null_services.h"
#include "backends/os/os_app_backend.h"
#include "backends/sqlite/sqlite_prefs_backend.h"
#include "engine/runtime/engine_types.h"
#include "engine/scene/asset_registry.h"
#include "engine/scene/scene_manager.h"
#include "level/level_types.h"
#include "menus/menus_types.h"
#include "presentation/presentation_types.h"
#include "progress/scene_screens.h"
#include "vehicle/vehicle_types.h"

namespace offroad {

void register_all_types(engine::Registry& registry) {
    engine::register_engine_types(registry);
    vehicle::register_types(registry);
    level::register_types(registry);
    menus::register_types(registry);
    presentation::register_types(registry);
    ads::register_types(registry);
    adnet::register_types(registry);
}

// A folder given on the command line is used as it stands, while the environment's folders get a
// subfolder of their own: XDG_DATA_HOME=/srv/d gives /srv/d/offroad. A variable that is set but
// empty counts as unset, since it would otherwise yield a path relative to the working directory.
std::filesystem::path resolve_data_dir(const Options& options) {
    if (!options.data_dir.empty()) return options.data_dir;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "offroad";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "offroad";
    return std::filesystem::current_path() / "offroad-data";
}

std::filesystem::path resolve_content_dir(const Options& options) {
    if (!options.content_dir.empty()) return options.content_dir;
    return OFFROAD_CONTENT_DIR;
}

// Both make_services and the prefs command take the path from here, so they open the same
// database.
std::filesystem::path store_file(const std::filesystem::path& data_dir) { return data_dir / "progress.db"; }

engine::Services make_services(const Options& options, const std::filesystem::path& data_dir,
                               engine::NullAudioOut** silent_audio) {
    // The null set comes first and the real backends then replace single entries, so whatever is
    // not replaced below stays silent.
    engine::NullBackends made;
    engine::Services services = engine::make_null_services(&made);
    if (options.headless) {
        // A headless run (a test, a script, CI) never starts a program: its addresses are
        // recorded. It still reports this machine's memory, as a window would.
        auto recorder = std::make_unique<engine::NullAppBackend>();
        // The memory size is set before the move, because the recorder pointer is empty
        // afterwards.
        recorder->set_system_memory_mb(engine::OsAppBackend::physical_memory_mb());
        services.app = std::move(recorder);
    } else {
        services.app = std::make_unique<engine::OsAppBackend>();
    }
    services.prefs = std::make_unique<engine::SqlitePrefsBackend>(store_file(data_dir));
    // Headless runs drive on the same physics as a window, so a script sees what a player would.
    services.physics = std::make_unique<bullet::BulletPhysics>();
    // The caller gets a plain pointer without ownership: it is good only while the services keep
    // that device, and SdlRuntime::install replaces the audio for a window.
    if (silent_audio) *silent_audio = made.audio;
    return services;
}

void install_sdks(engine::World& world, const Options& options, const std::filesystem::path& data_dir) {
    adnet::AdNetworkSettings ads;
    ads.fill_rate = options.ad_fill;
    ads.latency_seconds = options.ad_latency;
    ads.fail_show = options.ad_fail_show;
    ads.consent_required = options.consent_required;
    adnet::install(world, ads, data_dir);
    analytics::install(world, data_dir);
}

std::unique_ptr<engine::World> make_world(engine::Services services, const std::filesystem::path& content_dir,
                                          std::vector<std::string>& errors) {
    auto world = std::make_unique<engine::World>(std::move(services));
    // Types are registered before the asset and build lists are read.
    register_all_types(world->registry());
    world->scenes().set_content_dir(content_dir);
    std::map<std::string, std::string, std::less<>> screens;
    // The names are copied into strings the map owns; emplace keeps the first entry if a scene is
    // listed twice.
    for (const auto& [scene, component] : progress::scenes::screen_components)
        screens.emplace(std::string(scene), std::string(component));
    world->scenes().set_screen_components(std::move(screens));
    world->assets().set_content_dir(content_dir);
    // Both reads append to the same list, and the build list is read even when the assets reported
    // problems, so one run can show both kinds.
    world->assets().load(content_dir / "assets.json", errors);
    world->scenes().load_build_list(errors);
    return world;
}

} // namespace offroad
