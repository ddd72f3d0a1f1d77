#pragma once
#include <filesystem>
#include <memory>

#include "app/options.h"
#include "engine/core/world.h"

namespace engine {
class NullAudioOut;
}

namespace offroad {

/// Registers every component type the scenes may name: the engine's and each game module's.
void register_all_types(engine::Registry& registry);

/// The data folder: --data-dir, else $XDG_DATA_HOME/offroad, else ~/.local/share/offroad.
std::filesystem::path resolve_data_dir(const Options& options);
/// The content folder: --content, else the source tree's, set at build time.
std::filesystem::path resolve_content_dir(const Options& options);
/// The store's file in the data folder.
std::filesystem::path store_file(const std::filesystem::path& data_dir);

/// The backends for a run: the real store and Bullet physics (headless too), the system's URL
/// opener for a window and the recording one headless; null render and audio until the window
/// installs its own. `silent_audio`, when given, receives the null sound device the services hold.
engine::Services make_services(const Options& options, const std::filesystem::path& data_dir,
                               engine::NullAudioOut** silent_audio = nullptr);

/// The advertising, consent and analytics SDKs of a run: the local ad network with the
/// command line's settings and the local analytics sink, both writing below `data_dir`.
void install_sdks(engine::World& world, const Options& options, const std::filesystem::path& data_dir);

/// A world with every type registered, its content folder, assets and build list read.
/// Problems are appended to `errors`; the world is still returned.
std::unique_ptr<engine::World> make_world(engine::Services services, const std::filesystem::path& content_dir,
                                          std::vector<std::string>& errors);

} // namespace offroad
